# Turns the message catalogues (po/<code>.po, gettext's PO format) into the C++
# tables of data/messages.h, at build time, with nothing but CMake: a build needs
# no gettext and no Python. A PO string is written with C's escapes, so its text
# goes into the C++ literal as it stands. Fuzzy and untranslated entries are left
# out: the game shows the Italian text for them.
# Called as: cmake -DOUTPUT=... "-DCATALOGUES=a.po;b.po" [-DAPART=en;...] -P message_tables.cmake
# The languages in APART are built without their texts: only their names are in
# the table, and their texts come in a language pack (data/language_pack.cmake,
# which includes this file with CATALOGUE_READER_ONLY for read_catalogue()).
cmake_policy(VERSION 3.25)
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

# The entries of one catalogue as C++ initialisers; the language's own name from
# the header's X-Language-Name. A fourth argument names a variable for the same
# entries as a language pack writes them: the key's line, then the text's.
function(read_catalogue path entries_var name_var)
  file(READ "${path}" text)
  string(REPLACE "\r" "" text "${text}")
  # Kept out of CMake's list rules, and put back in the output.
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open_bracket}" text "${text}")
  string(REPLACE "]" "${close_bracket}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(APPEND lines "")  # the last entry ends here
  set(entries "")
  set(pairs "")
  set(language_name "")
  set(field "")
  set(context "")
  set(has_context OFF)
  set(msgid "")
  set(msgstr "")
  set(fuzzy OFF)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" line)
    set(ends_entry OFF)
    if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^msgctxt ")
      set(ends_entry ON)
    elseif(line MATCHES "^msgid " AND NOT field STREQUAL "msgctxt")
      set(ends_entry ON)
    endif()
    if(ends_entry AND field STREQUAL "msgstr")
      if(msgid STREQUAL "" AND NOT has_context)
        if(msgstr MATCHES "X-Language-Name: ([^\\]*)\\\\n")
          set(language_name "${CMAKE_MATCH_1}")
        endif()
      elseif(NOT msgstr STREQUAL "" AND NOT fuzzy)
        if(has_context)
          string(APPEND entries "    {\"${context}\\004\" \"${msgid}\", \"${msgstr}\"},\n")
          string(APPEND pairs "${context}\\004${msgid}\n${msgstr}\n")
        else()
          string(APPEND entries "    {\"${msgid}\", \"${msgstr}\"},\n")
          string(APPEND pairs "${msgid}\n${msgstr}\n")
        endif()
      endif()
      set(field "")
      set(context "")
      set(has_context OFF)
      set(msgid "")
      set(msgstr "")
      set(fuzzy OFF)
    endif()
    if(line STREQUAL "")
      continue()
    elseif(line MATCHES "^#,.*fuzzy")
      set(fuzzy ON)
    elseif(line MATCHES "^#")
      continue()
    elseif(line MATCHES "^(msgctxt|msgid|msgstr) \"(.*)\"$")
      set(field ${CMAKE_MATCH_1})
      if(field STREQUAL "msgctxt")
        set(has_context ON)
        set(context "${CMAKE_MATCH_2}")
      elseif(field STREQUAL "msgid")
        set(msgid "${CMAKE_MATCH_2}")
      else()
        set(msgstr "${CMAKE_MATCH_2}")
      endif()
    elseif(line MATCHES "^\"(.*)\"$" AND NOT field STREQUAL "")
      if(field STREQUAL "msgctxt")
        string(APPEND context "${CMAKE_MATCH_1}")
      elseif(field STREQUAL "msgid")
        string(APPEND msgid "${CMAKE_MATCH_1}")
      else()
        string(APPEND msgstr "${CMAKE_MATCH_1}")
      endif()
    else()
      message(FATAL_ERROR "${path}:${number}: a line that is no part of a PO entry")
    endif()
  endforeach()
  set(${entries_var} "${entries}" PARENT_SCOPE)
  set(${name_var} "${language_name}" PARENT_SCOPE)
  if(ARGC GREATER 3)
    string(REPLACE "${semicolon}" ";" pairs "${pairs}")
    string(REPLACE "${open_bracket}" "[" pairs "${pairs}")
    string(REPLACE "${close_bracket}" "]" pairs "${pairs}")
    set(${ARGV3} "${pairs}" PARENT_SCOPE)
  endif()
endfunction()

if(CATALOGUE_READER_ONLY)
  return()
endif()

set(tables "")
set(languages "    {\"it\", \"italiano\", nullptr, 0},\n")
set(number 0)
foreach(catalogue IN LISTS CATALOGUES)
  get_filename_component(code "${catalogue}" NAME_WE)
  read_catalogue("${catalogue}" entries name)
  if(name STREQUAL "")
    set(name "${code}")
  endif()
  if(code IN_LIST APART)
    string(APPEND languages "    {\"${code}\", \"${name}\", nullptr, 0, true},\n")
  elseif(entries STREQUAL "")
    string(APPEND languages "    {\"${code}\", \"${name}\", nullptr, 0},\n")
  else()
    string(APPEND tables "constexpr Message kMessages${number}[] = {\n${entries}};\n\n")
    string(APPEND languages
           "    {\"${code}\", \"${name}\", kMessages${number}, std::size(kMessages${number})},\n")
  endif()
  math(EXPR number "${number} + 1")
endforeach()
math(EXPR count "${number} + 1")
set(source
"// Generated from the PO catalogues by data/message_tables.cmake; do not edit.
#include <iterator>

#include \"data/messages.h\"

namespace cunicolaria {

namespace {

${tables}}  // namespace

extern constexpr LanguageEntry kLanguageTable[] = {
${languages}};
extern constexpr std::size_t kLanguageTableSize = ${count};

}  // namespace cunicolaria
")
string(REPLACE "${semicolon}" ";" source "${source}")
string(REPLACE "${open_bracket}" "[" source "${source}")
string(REPLACE "${close_bracket}" "]" source "${source}")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
