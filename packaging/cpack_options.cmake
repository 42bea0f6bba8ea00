# Read by cpack as it makes the package: a packager named in the environment
# (CUNICOLARIA_PACKAGER="Name <address>") maintains it, as the changelog says too.
if(DEFINED ENV{CUNICOLARIA_PACKAGER})
  set(CPACK_PACKAGE_CONTACT "$ENV{CUNICOLARIA_PACKAGER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{CUNICOLARIA_PACKAGER}")
endif()
