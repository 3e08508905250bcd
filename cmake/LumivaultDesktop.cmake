# Installing a program of this project as a Linux desktop program: the
# executable (or a launcher script in its place), its launcher (.desktop),
# icons drawn from one SVG, AppStream metainfo, a man page and extra shared
# files, all in one install component, which CPack turns into one Debian
# package. One call of lv_desktop_program() per program.
#
# lv_desktop_program(<target>
#   APP_ID <reverse-DNS id>          names the launcher, the icon and the metainfo
#   VERSION <x.y> RELEASE_DATE <yyyy-mm-dd>   the release the metainfo names
#   NAME <name> GENERIC_NAME <text> COMMENT <text>
#   CATEGORIES <names...> KEYWORDS <words...> WM_CLASS <class>
#   ICON <svg>                       drawn to every hicolor size by the build
#   METAINFO <template.xml.in>       @APP_ID@, @NAME@, @BINARY@, @VERSION@,
#                                    @RELEASE_DATE@, @MEDIA_TYPES@ are filled in
#   MAN_PAGE <page.1>
#   COMMAND <name>                   what the user types; installed in bin/
#   [LAUNCHER <script.in>]           installed as bin/<COMMAND> instead of the
#                                    executable, which goes to libexec/<COMMAND>/;
#                                    @LIBEXEC_FROM_BIN@ and @DATA_FROM_BIN@ give
#                                    the relative paths from bin/
#   [LAUNCHER_OPTIONS <args...>]     put before %f in the launcher's Exec
#   [EXTRA_DIRECTORIES <dirs...>] [EXTRA_FILES <files...>]
#                                    installed in share/<COMMAND>/
#   MIME_EXTENSIONS_TOOL <target>    an executable that prints the extensions the
#                                    program opens from its command line, one a
#                                    line, run by the build; each is
#                                    turned into its MIME types through
#                                    shared-mime-info's globs
#   DATA_FOLDER <name> DATA_ENTRIES <names...>
#                                    what a first start from the launcher makes
#                                    in the home folder (for the install test)
#   PACKAGE_DEPENDS <text> PACKAGE_RECOMMENDS <text> PACKAGE_DESCRIPTION <text>)
#
# The global property LV_DESKTOP_PROGRAMS lists the programs, in order; the
# install test and lv_desktop_packaging() read each one's facts from
# LV_DESKTOP_<component>_<FACT>.

include(GNUInstallDirs)

find_program(LV_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(LV_GZIP gzip REQUIRED)

set(LV_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_lv_desktop_dir "${CMAKE_CURRENT_LIST_DIR}")

function(lv_desktop_program target)
  cmake_parse_arguments(P ""
    "MIME_EXTENSIONS_TOOL;APP_ID;VERSION;RELEASE_DATE;NAME;GENERIC_NAME;COMMENT;WM_CLASS;ICON;METAINFO;MAN_PAGE;COMMAND;LAUNCHER;DATA_FOLDER;PACKAGE_DEPENDS;PACKAGE_RECOMMENDS;PACKAGE_DESCRIPTION"
    "CATEGORIES;KEYWORDS;LAUNCHER_OPTIONS;EXTRA_DIRECTORIES;EXTRA_FILES;DATA_ENTRIES"
    ${ARGN})
  set(component ${P_COMMAND})
  set(out "${CMAKE_BINARY_DIR}/desktop/${P_APP_ID}")
  file(MAKE_DIRECTORY "${out}")

  # Icons: every size from the one SVG.
  set(pngs)
  foreach(size IN LISTS LV_ICON_SIZES)
    set(png "${out}/icons/${size}/${P_APP_ID}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${out}/icons/${size}"
      COMMAND "${LV_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${P_ICON}"
      DEPENDS "${P_ICON}"
      COMMENT "Drawing the ${size} px icon of ${P_NAME}"
      VERBATIM)
    list(APPEND pngs "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      COMPONENT ${component})
  endforeach()
  install(FILES "${P_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    RENAME "${P_APP_ID}.svg" COMPONENT ${component})
  # The window icon is the same artwork, inside the executable.
  qt_add_resources(${target} "${target}_icons" PREFIX "/icons" BASE "${out}/icons" FILES ${pngs})
  target_compile_definitions(${target} PRIVATE LV_APP_ID="${P_APP_ID}")

  # MIME types of what the program opens from its command line.
  set(mime "${out}/mime-types.txt")
  add_custom_command(OUTPUT "${mime}"
    # (a sanitizer build's leak report would end the build)
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${P_MIME_EXTENSIONS_TOOL}> > "${out}/extensions.txt"
    COMMAND ${CMAKE_COMMAND} -DEXTENSIONS=${out}/extensions.txt -DGLOBS=/usr/share/mime/globs2
            -DOUT=${mime} -P "${_lv_desktop_dir}/desktop/mime_types.cmake"
    DEPENDS "${_lv_desktop_dir}/desktop/mime_types.cmake" ${P_MIME_EXTENSIONS_TOOL}
    COMMENT "Listing the MIME types ${P_NAME} opens"
    VERBATIM)

  # The launcher names the command without a folder (found on PATH), so one
  # build installs under any --prefix.
  set(exec_path "${P_COMMAND}")
  if(P_LAUNCHER)
    set(libexec_dir "${CMAKE_INSTALL_LIBEXECDIR}/${P_COMMAND}")
    install(TARGETS ${target} RUNTIME DESTINATION "${libexec_dir}" COMPONENT ${component})
    file(RELATIVE_PATH LIBEXEC_FROM_BIN "/p/${CMAKE_INSTALL_BINDIR}" "/p/${libexec_dir}")
    file(RELATIVE_PATH DATA_FROM_BIN "/p/${CMAKE_INSTALL_BINDIR}"
         "/p/${CMAKE_INSTALL_DATADIR}/${P_COMMAND}")
    configure_file("${P_LAUNCHER}" "${out}/${P_COMMAND}" @ONLY)
    install(PROGRAMS "${out}/${P_COMMAND}" DESTINATION "${CMAKE_INSTALL_BINDIR}"
      COMPONENT ${component})
  else()
    install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT ${component})
  endif()

  # The launcher and the metainfo, once the MIME list is known.
  list(JOIN P_LAUNCHER_OPTIONS " " options)
  set(facts "${out}/facts.cmake")
  set(text "")
  foreach(pair "APP_ID;${P_APP_ID}" "NAME;${P_NAME}" "GENERIC_NAME;${P_GENERIC_NAME}"
               "COMMENT;${P_COMMENT}" "WM_CLASS;${P_WM_CLASS}" "EXEC_PATH;${exec_path}"
               "EXEC_OPTIONS;${options}" "BINARY;${P_COMMAND}" "VERSION;${P_VERSION}"
               "RELEASE_DATE;${P_RELEASE_DATE}")
    list(POP_FRONT pair key)
    string(APPEND text "set(${key} [==[${pair}]==])\n")
  endforeach()
  # The launcher's lists: "a;b;".
  foreach(list CATEGORIES KEYWORDS)
    list(JOIN P_${list} ";" joined)
    string(APPEND text "set(${list} [==[${joined};]==])\n")
  endforeach()
  file(WRITE "${facts}" "${text}")
  set(fill_args -DFACTS=${facts} -DMIME=${mime})
  set(desktop "${out}/${P_APP_ID}.desktop")
  set(metainfo "${out}/${P_APP_ID}.metainfo.xml")
  add_custom_command(OUTPUT "${desktop}" "${metainfo}"
    COMMAND ${CMAKE_COMMAND} ${fill_args} -DIN=${_lv_desktop_dir}/desktop/program.desktop.in
            -DOUT=${desktop} -P "${_lv_desktop_dir}/desktop/fill_template.cmake"
    COMMAND ${CMAKE_COMMAND} ${fill_args} -DIN=${P_METAINFO}
            -DOUT=${metainfo} -P "${_lv_desktop_dir}/desktop/fill_template.cmake"
    DEPENDS "${mime}" "${_lv_desktop_dir}/desktop/program.desktop.in" "${P_METAINFO}"
            "${_lv_desktop_dir}/desktop/fill_template.cmake" "${facts}"
    COMMENT "Writing the launcher and metainfo of ${P_NAME}"
    VERBATIM)
  install(FILES "${desktop}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
    COMPONENT ${component})
  install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
    COMPONENT ${component})

  # The man page, compressed as Debian wants it.
  get_filename_component(man_name "${P_MAN_PAGE}" NAME)
  set(man "${out}/${man_name}.gz")
  add_custom_command(OUTPUT "${man}"
    COMMAND "${LV_GZIP}" -9 -n -c "${P_MAN_PAGE}" > "${man}"
    DEPENDS "${P_MAN_PAGE}"
    VERBATIM)
  install(FILES "${man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${component})

  # The Debian changelog of its package (the release it was built from).
  set(COMMAND ${P_COMMAND})
  set(NAME "${P_NAME}")
  set(VERSION ${P_VERSION})
  set(PACKAGE_VERSION ${PROJECT_VERSION})
  string(REPLACE "-" ";" ymd "${P_RELEASE_DATE}")
  list(GET ymd 0 y)
  list(GET ymd 1 m)
  list(GET ymd 2 d)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR mi "${m} - 1")
  list(GET months ${mi} month)
  # The day of the week (Zeller's congruence; 0 is Saturday).
  math(EXPR zm "${m}")
  set(zy ${y})
  if(zm LESS 3)
    math(EXPR zm "${zm} + 12")
    math(EXPR zy "${y} - 1")
  endif()
  math(EXPR h "(${d} + 13 * (${zm} + 1) / 5 + ${zy} % 100 + ${zy} % 100 / 4 + ${zy} / 400 + 5 * (${zy} / 100)) % 7")
  set(days Sat Sun Mon Tue Wed Thu Fri)
  list(GET days ${h} day)
  set(CHANGELOG_DATE "${day}, ${d} ${month} ${y} 12:00:00 +0000")
  configure_file("${_lv_desktop_dir}/desktop/changelog.Debian.in" "${out}/changelog.Debian" @ONLY)
  add_custom_command(OUTPUT "${out}/changelog.Debian.gz"
    COMMAND "${LV_GZIP}" -9 -n -c "${out}/changelog.Debian" > "${out}/changelog.Debian.gz"
    DEPENDS "${out}/changelog.Debian"
    VERBATIM)
  install(FILES "${out}/changelog.Debian.gz" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${P_COMMAND}"
    COMPONENT ${component})

  foreach(dir IN LISTS P_EXTRA_DIRECTORIES)
    install(DIRECTORY "${dir}" DESTINATION "${CMAKE_INSTALL_DATADIR}/${P_COMMAND}"
      COMPONENT ${component})
  endforeach()
  if(P_EXTRA_FILES)
    install(FILES ${P_EXTRA_FILES} DESTINATION "${CMAKE_INSTALL_DATADIR}/${P_COMMAND}"
      COMPONENT ${component})
  endif()

  add_custom_target(${target}_desktop ALL
    DEPENDS "${desktop}" "${metainfo}" "${man}" "${out}/changelog.Debian.gz" ${pngs})

  # Facts for the install test.
  set_property(GLOBAL APPEND PROPERTY LV_DESKTOP_PROGRAMS ${component})
  foreach(fact APP_ID COMMAND LAUNCHER DATA_FOLDER DATA_ENTRIES PACKAGE_DEPENDS PACKAGE_RECOMMENDS
               PACKAGE_DESCRIPTION)
    set_property(GLOBAL PROPERTY LV_DESKTOP_${component}_${fact} "${P_${fact}}")
  endforeach()
  set_property(GLOBAL PROPERTY LV_DESKTOP_${component}_TARGET ${target})
  set_property(GLOBAL PROPERTY LV_DESKTOP_${component}_DIR "${out}")
endfunction()

# The Debian packages, one per program (component). Call once, at the top
# level, after every lv_desktop_program().
macro(lv_desktop_packaging)
  get_property(_lv_programs GLOBAL PROPERTY LV_DESKTOP_PROGRAMS)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL ${_lv_programs})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_CONTACT "Lumivault developers <lumivault@localhost>")
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  foreach(_lv_c IN LISTS _lv_programs)
    string(TOUPPER "${_lv_c}" _lv_C)
    foreach(_lv_fact PACKAGE_DEPENDS PACKAGE_RECOMMENDS)
      get_property(_lv_v GLOBAL PROPERTY LV_DESKTOP_${_lv_c}_${_lv_fact})
      set(CPACK_DEBIAN_${_lv_C}_${_lv_fact} "${_lv_v}")
    endforeach()
    get_property(_lv_v GLOBAL PROPERTY LV_DESKTOP_${_lv_c}_PACKAGE_DESCRIPTION)
    set(CPACK_COMPONENT_${_lv_C}_DESCRIPTION "${_lv_v}")
    set(CPACK_DEBIAN_${_lv_C}_PACKAGE_NAME "${_lv_c}")
    set(CPACK_DEBIAN_${_lv_C}_FILE_NAME DEB-DEFAULT)
  endforeach()
  include(CPack)
endmacro()
