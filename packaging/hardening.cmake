# Debian's hardening, as dpkg-buildflags gives it with every feature on, for everything built here; the build
# type keeps its own optimisation and debug flags. Not in the fuzz build, where ASan does that work.
if(NOT LUMIBOOK_FUZZ)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()

    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            # The prefix map would name the folder CMake runs in, not the sources.
            list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=)")
            set(hardening_${kind} ${flags})
        endforeach()
        # _FORTIFY_SOURCE needs the optimiser, and warns in a build without it.
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${hardening_CPPFLAGS}>" ${hardening_CXXFLAGS})
        add_link_options(${hardening_LDFLAGS})
    endif()
endif()
