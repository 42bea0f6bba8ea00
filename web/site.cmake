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
# Each language the game is built without: its pack as the build made it, with
# the page's texts in that language as its section "page" (a JSON object keyed by
# the Italian), named after its contents, so that a page only ever gets the pack
# of its own version, from the service worker's cache or from the server.
# index.html names them for web/language.js.
string(REPLACE "," ";" LANGUAGE_PACKS "${LANGUAGE_PACKS}")
set(CATALOGUE_READER_ONLY ON)
include(${PACK_TOOLS}/../data/message_tables.cmake)
set(pack_names "")
set(LANGUAGE_FILES "")
foreach(pack ${LANGUAGE_PACKS})
  string(REGEX REPLACE ".*/lingua-(.*)\\.dat$" "\\1" code "${pack}")
  set(catalogue ${PACK_TOOLS}/../po/web/${code}.po)
  set(page_json "{}")
  if(EXISTS ${catalogue})
    # A PO string's escapes are JSON's too.
    read_catalogue(${catalogue} entries name pairs)
    string(REPLACE ";" "${semicolon}" pairs "${pairs}")
    string(REGEX REPLACE "\n$" "" pairs "${pairs}")
    string(REPLACE "\n" ";" pair_lines "${pairs}")
    set(members "")
    set(is_key ON)
    foreach(line IN LISTS pair_lines)
      if(is_key)
        if(NOT members STREQUAL "")
          string(APPEND members ",")
        endif()
        string(APPEND members "\"${line}\":")
        set(is_key OFF)
      else()
        string(APPEND members "\"${line}\"")
        set(is_key ON)
      endif()
    endforeach()
    string(REPLACE "${semicolon}" ";" members "${members}")
    set(page_json "{${members}}")
  endif()
  file(READ ${pack} contents)
  string(LENGTH "${page_json}" page_length)
  string(APPEND contents "page ${page_length}\n${page_json}\n")
  string(SHA256 pack_hash "${contents}")
  string(SUBSTRING ${pack_hash} 0 12 pack_hash)
  set(pack_name lingua-${code}-${pack_hash}.dat)
  file(WRITE ${SITE}/${pack_name} "${contents}")
  list(APPEND pack_names "${code}=${pack_name}")
  if(LANGUAGE_FILES)
    string(APPEND LANGUAGE_FILES ", ")
  endif()
  string(APPEND LANGUAGE_FILES "'${pack_name}'")
endforeach()
string(JOIN " " LANGUAGE_PACKS ${pack_names})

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

# What the service worker keeps: every file of the site but itself, the big
# icon, which only an installing browser asks for, and the language packs, which
# it keeps once one is fetched (LANGUAGE_FILES). The cache name carries the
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
  if(NOT name STREQUAL "index.html" AND NOT name MATCHES "^lingua-.*\\.dat$")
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
if(NODE AND EXISTS ${PACK_TOOLS}/node_modules/esbuild/package.json)
  execute_process(COMMAND ${NODE} ${PACK_TOOLS}/pack_worker.mjs ${SITE} RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "web/pack_worker.mjs could not pack the service worker")
  endif()
endif()
file(TOUCH ${STAMP})
