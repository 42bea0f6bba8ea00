# Writes a language pack (data/language_pack.h): the world, the hints, the map's
# names and the catalogue of the code's texts of one language, for a program
# built without them. Called as:
#   cmake -DCODE=en -DWORLD=... -DHINTS=... -DMAP=... -DCATALOGUE=... -DOUTPUT=... -P language_pack.cmake
cmake_policy(VERSION 3.25)
set(CATALOGUE_READER_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/message_tables.cmake)

# One section: its name and length, its bytes and a line end.
function(append_section pack_var name text)
  string(LENGTH "${text}" length)
  set(${pack_var} "${${pack_var}}${name} ${length}\n${text}\n" PARENT_SCOPE)
endfunction()

set(pack "cunicolaria-lingua 1 ${CODE}\n")

file(READ "${WORLD}" world)
append_section(pack world "${world}")

# The lines that begin with "#" are for whoever reads the hints, not for the game.
file(READ "${HINTS}" hints)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" hints "${hints}")
string(REGEX REPLACE "^\n+" "" hints "${hints}")
append_section(pack hints "${hints}")

# The names only: the floors and rooms are the Italian map's, which the native
# build checks this one against.
file(STRINGS "${MAP}" map_lines)
set(names "")
foreach(line IN LISTS map_lines)
  if(line MATCHES "^[ \t]*(floor)[ \t]+(-?[0-9]+)[ \t]+\"([^\"]+)\"")
    string(APPEND names "floor ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
  elseif(line MATCHES "^[ \t]*(room)[ \t]+([0-9]+)[ \t]+-?[0-9]+[ \t]+[0-9]+[ \t]+[0-9]+[ \t]+\"([^\"]+)\"")
    string(APPEND names "room ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}\n")
  endif()
endforeach()
append_section(pack map "${names}")

read_catalogue("${CATALOGUE}" entries name pairs)
append_section(pack messages "${pairs}")

file(WRITE "${OUTPUT}.tmp" "${pack}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
