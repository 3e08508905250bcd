# Fills a launcher or metainfo template. The MIME list (one a line) becomes
# @MIME_TYPES@ (the launcher's "a;b;" form) and @MEDIA_TYPES@ (metainfo
# <mediatype> lines); the other @NAMES@ come from the FACTS file.
#   cmake -DIN=<template> -DOUT=<file> -DMIME=<list> -DFACTS=<file> -P fill_template.cmake
include("${FACTS}")
file(STRINGS "${MIME}" types)
set(MIME_TYPES "")
set(MEDIA_TYPES "")
foreach(t IN LISTS types)
  if(NOT t STREQUAL "")
    string(APPEND MIME_TYPES "${t};")
    string(APPEND MEDIA_TYPES "\n      <mediatype>${t}</mediatype>")
  endif()
endforeach()
if(EXEC_OPTIONS STREQUAL "")
  set(EXEC_LINE "${EXEC_PATH}")
else()
  set(EXEC_LINE "${EXEC_PATH} ${EXEC_OPTIONS}")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
