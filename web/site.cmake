# Copies the web edition's files into one folder that any static server can serve.
# Inputs: SITE (the folder), STAMP (touched when done), PAGE (the page's files,
# separated by commas), PAGE_CATALOGUES (po/web/*.po, the same way), TEMPLATES
# (files to fill in: index.html, the manifest and the service worker), GAME (the compiled game, without its .js / .wasm suffix),
# ICONS (the project's icons folder), VERSION and DESCRIPTION (the project's),
# NODE (Node.js, if found) and PACK_TOOLS (web/, with pack.mjs and its packages).
string(REPLACE "," ";" PAGE "${PAGE}")
string(REPLACE "," ";" TEMPLATES "${TEMPLATES}")
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(COPY ${PAGE} ${GAME}.js ${GAME}.wasm DESTINATION ${SITE})
include(${PACK_TOOLS}/page_texts.cmake)
string(REPLACE "," ";" PAGE_CATALOGUES "${PAGE_CATALOGUES}")
write_page_texts(${SITE}/texts.js "${PAGE_CATALOGUES}")
file(COPY_FILE ${ICONS}/scalable/apps/cunicolaria.svg ${SITE}/cunicolaria.svg)
file(COPY_FILE ${ICONS}/256x256/apps/cunicolaria.png ${SITE}/cunicolaria-256.png)
foreach(template ${TEMPLATES})
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  if(NOT name STREQUAL "sw.js")
    configure_file(${template} ${SITE}/${name} @ONLY)
  endif()
endforeach()

# The page's scripts and style written into index.html (web/pack.mjs), when the
# npm packages of web/ are installed (cd web && npm ci); without them the files
# stay separate, which works the same, only slower on a slow network.
if(NODE AND EXISTS ${PACK_TOOLS}/node_modules/esbuild/package.json)
  execute_process(COMMAND ${NODE} ${PACK_TOOLS}/pack.mjs ${SITE} RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "web/pack.mjs could not pack the site")
  endif()
else()
  message(WARNING "The site is not packed: no node, or no npm packages in web/ (cd web && npm ci)")
endif()

# What the service worker keeps: every file of the site but itself and the big
# icon, which only an installing browser asks for. The cache name carries the
# version and a fingerprint of the files, so that any change replaces the cache.
file(GLOB site_files RELATIVE ${SITE} ${SITE}/*)
list(SORT site_files)
list(REMOVE_ITEM site_files cunicolaria-256.png)
set(fingerprint "")
set(SITE_FILES "")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND fingerprint "${name}:${hash}\n")
  # The page is cached once, as './', by the worker itself: it answers index.html
  # from that copy.
  if(NOT name STREQUAL "index.html")
    if(SITE_FILES)
      string(APPEND SITE_FILES ", ")
    endif()
    string(APPEND SITE_FILES "'${name}'")
  endif()
endforeach()
string(SHA256 fingerprint "${fingerprint}")
string(SUBSTRING ${fingerprint} 0 12 fingerprint)
set(CACHE_VERSION "${VERSION}-${fingerprint}")
foreach(template ${TEMPLATES})
  if(template MATCHES "sw\\.js\\.in$")
    configure_file(${template} ${SITE}/sw.js @ONLY)
  endif()
endforeach()
file(TOUCH ${STAMP})
