# Copies the web edition's files into one folder that any static server can serve.
# Inputs: SITE (the folder), STAMP (touched when done), XTERM (the @xterm/xterm
# package), PAGE (the page's files, separated by commas), GAME (the compiled game,
# without its .js / .wasm suffix).
if(NOT EXISTS ${XTERM}/lib/xterm.mjs)
  message(FATAL_ERROR "xterm.js is missing: run 'npm ci' in web/ first")
endif()
string(REPLACE "," ";" PAGE "${PAGE}")
file(MAKE_DIRECTORY ${SITE})
file(COPY ${PAGE} ${GAME}.js ${GAME}.wasm DESTINATION ${SITE})
# xterm.js as a plain .js module (any server knows that type) without the
# source-map comment, so that nothing asks for a file the folder lacks.
file(READ ${XTERM}/lib/xterm.mjs xterm_code)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" xterm_code "${xterm_code}")
file(WRITE ${SITE}/xterm.js "${xterm_code}")
file(COPY ${XTERM}/css/xterm.css DESTINATION ${SITE})
file(COPY ${XTERM}/LICENSE DESTINATION ${SITE})
file(RENAME ${SITE}/LICENSE ${SITE}/xterm-LICENSE.txt)
file(TOUCH ${STAMP})
