# Turns the map's names and layout (data/map.txt) into the C++ table the game
# reads, at build time; a line it cannot read stops the build, naming the line.
# Called as: cmake -DINPUT=... -DOUTPUT=... [-DVARIABLE=...] [-DREFERENCE=...] -P map_tables.cmake
# VARIABLE names the table (kMapLayout by default). REFERENCE is the Italian map,
# which a language's map follows line for line but for its names and comments.
if(NOT VARIABLE)
  set(VARIABLE kMapLayout)
endif()
file(READ "${INPUT}" text)
string(REPLACE "\r" "" text "${text}")
if(REFERENCE AND NOT REFERENCE STREQUAL INPUT)
  foreach(map text reference)
    if(map STREQUAL "reference")
      file(READ "${REFERENCE}" reference)
      string(REPLACE "\r" "" reference "${reference}")
    endif()
    string(REGEX REPLACE "\"[^\"\n]*\"" "\"\"" ${map}_numbers "${${map}}")
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "" ${map}_numbers "${${map}_numbers}")
    string(REGEX REPLACE "[ \t]+" " " ${map}_numbers "${${map}_numbers}")
    string(REGEX REPLACE "\n+" "\n" ${map}_numbers "${${map}_numbers}")
    string(STRIP "${${map}_numbers}" ${map}_numbers)
  endforeach()
  if(NOT text_numbers STREQUAL reference_numbers)
    message(FATAL_ERROR "${INPUT}: the floors and rooms differ from ${REFERENCE}'s but for "
                        "their names")
  endif()
endif()
if(text MATCHES "[;\\\\[]")
  message(FATAL_ERROR "${INPUT}: a semicolon, a backslash or a bracket is no part of a map")
endif()
string(REPLACE "\n" ";" lines "${text}")
set(number 0)
set(floors "")
set(floor_levels "")
set(last_level "")
set(blank "[ \t]+")
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  set(where "${INPUT}:${number}")
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  elseif(line MATCHES "^floor${blank}(-?[0-9]+)${blank}\"([^\"]+)\"[ \t]*$")
    set(level ${CMAKE_MATCH_1})
    if(NOT last_level STREQUAL "" AND NOT level LESS last_level)
      message(FATAL_ERROR "${where}: the floors go from the top down")
    endif()
    set(last_level ${level})
    list(APPEND floor_levels ${level})
    string(APPEND floors "    {${level}, \"${CMAKE_MATCH_2}\"},\n")
  elseif(line MATCHES "^room${blank}([0-9]+)${blank}(-?[0-9]+)${blank}([0-9]+)${blank}([0-9]+)${blank}\"([^\"]+)\"[ \t]*$")
    set(room ${CMAKE_MATCH_1})
    if(room LESS 1 OR room GREATER 50)
      message(FATAL_ERROR "${where}: no such room number")
    elseif(DEFINED place_${room})
      message(FATAL_ERROR "${where}: the room is placed twice")
    endif()
    list(FIND floor_levels ${CMAKE_MATCH_2} found)
    if(found LESS 0)
      message(FATAL_ERROR "${where}: the room's floor is not declared above it")
    endif()
    set(place_${room}
        "{true, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, \"${CMAKE_MATCH_5}\"}")
  else()
    message(FATAL_ERROR "${where}: a line is # and a comment, "
                        "floor LEVEL \"Name\" or room NUMBER LEVEL COLUMN ROW \"Name\"")
  endif()
endforeach()
list(LENGTH floor_levels floor_count)
set(places "")
foreach(room RANGE 0 50)
  if(DEFINED place_${room})
    string(APPEND places "    ${place_${room}},\n")
  else()
    string(APPEND places "    {},\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the map's text; do not edit.\n"
"#include \"engine/map_layout.h\"\n\n"
"namespace cunicolaria {\n\n"
"extern const MapLayout ${VARIABLE} = {\n"
"  {{\n${floors}  }},\n"
"  ${floor_count},\n"
"  {{\n${places}  }},\n"
"};\n\n"
"}  // namespace cunicolaria\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
