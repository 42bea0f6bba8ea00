# Packs the site folder into one zip, its files at the zip's root (index.html
# first), in name order and with fixed times, so that the same site makes the
# same zip. Inputs: SITE (the folder), ZIP (the zip to write).
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
list(REMOVE_ITEM files index.html)
list(PREPEND files index.html)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2026-01-01 -- ${files}
                WORKING_DIRECTORY ${SITE} RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
