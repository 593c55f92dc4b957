# The .deb package, with the documents Debian asks of every package.

set(package_docs ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/lumibook.1 ${package_docs}/lumibook.1 @ONLY)
# gzip -n: no name or time stamp inside, so that the same sources give the same package.
add_custom_command(
    OUTPUT ${package_docs}/lumibook.1.gz ${package_docs}/changelog.Debian.gz
    COMMAND gzip -9nkf ${package_docs}/lumibook.1
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${package_docs}/changelog.Debian
    COMMAND gzip -9nkf ${package_docs}/changelog.Debian
    DEPENDS ${package_docs}/lumibook.1 packaging/changelog
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(package_docs ALL DEPENDS ${package_docs}/lumibook.1.gz ${package_docs}/changelog.Debian.gz)
add_dependencies(lumibook package_docs) # whatever builds the program can pack it

install(FILES ${package_docs}/lumibook.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${package_docs}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumibook)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lumibook)

# A stripped program also loses the compilers' names, as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program ${CMAKE_INSTALL_BINDIR}/lumibook ${LUMIBOOK_HELPER_DESTINATION}/lumibook-heif)
            execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumibook)
set(CPACK_PACKAGE_VENDOR "Lumibook")
set(CPACK_PACKAGE_CONTACT "Lumibook developers <developers@lumibook.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn your pictures into an illustrated story")
file(READ packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# The first upload of this version: the changelog names it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its WebP and TIFF readers as plugins at run time, which dpkg-shlibdeps cannot see; its Wayland
# platform too, without which a Wayland desktop runs the program through XWayland, and the translations of
# Qt's own dialogs, without which their buttons stay English in a translated window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-image-formats-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
