# What `cmake --install` puts where: the game binary, its content (with the sounds the build
# synthesises), a desktop entry and an icon. The installed binary finds its content at
# ../share/transformer/content beside it (src/app/paths.cpp), so the layout below is fixed.
install(TARGETS transformer RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/transformer/content)
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION share/transformer/content OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/data/transformer.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icon/transformer.svg DESTINATION share/icons/hicolor/scalable/apps)
