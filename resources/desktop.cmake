# Desktop integration: each file where the freedesktop specifications put it.

# The icon is drawn once, as SVG; the build renders it at the sizes that desktops look for.
set(LUMIBOOK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pictures)
foreach(size ${LUMIBOOK_ICON_SIZES})
    list(APPEND icon_pictures ${CMAKE_BINARY_DIR}/icons/${size}.png)
endforeach()
add_executable(make_program_icons src/shell/make_program_icons.cpp)
target_link_libraries(make_program_icons PRIVATE Qt6::Gui Qt6::Svg)
add_custom_command(
    OUTPUT ${icon_pictures}
    COMMAND make_program_icons ${CMAKE_CURRENT_SOURCE_DIR}/resources/${LUMIBOOK_APP_ID}.svg ${CMAKE_BINARY_DIR}/icons ${LUMIBOOK_ICON_SIZES}
    DEPENDS make_program_icons resources/${LUMIBOOK_APP_ID}.svg
    COMMENT "Drawing the program's icons")
# The windows carry the same pictures, so the program needs no SVG support of its own.
qt_add_resources(lumibook_core program_icons PREFIX / BASE ${CMAKE_BINARY_DIR} FILES ${icon_pictures})

install(TARGETS lumibook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/Album.tpl ${CMAKE_BINARY_DIR}/lumibook.hlp DESTINATION ${LUMIBOOK_DATA_DESTINATION})
install(FILES resources/${LUMIBOOK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${LUMIBOOK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/${LUMIBOOK_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES resources/${LUMIBOOK_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${LUMIBOOK_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LUMIBOOK_APP_ID}.png)
endforeach()
