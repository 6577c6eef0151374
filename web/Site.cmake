# The page around the game: link settings of the browser build and the site folder
# build-web/site/ (page, game files, manifest, icons, service worker). Included by src/app.
set(TB_SITE_DIR ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "Where the web build's site is assembled")
set(TB_FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(font_subset ${CMAKE_BINARY_DIR}/web/game-font.ttf)
file(GLOB_RECURSE font_users CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${font_subset}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset-font.py ${CMAKE_SOURCE_DIR}/src ${TB_FONT_SOURCE} ${font_subset}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset-font.py ${font_users}
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(game-font DEPENDS ${font_subset})
add_dependencies(tank-battle game-font)

# The release page exports main alone; the tests' and figures' page its probe too.
set(page_exports _main)
if(TB_PAGE_PROBE)
  set(page_exports _main,_tb_probe)
endif()
target_link_options(tank-battle PRIVATE
  -sENVIRONMENT=web
  -sEVAL_CTORS=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sEXPORTED_FUNCTIONS=${page_exports}
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --preload-file ${font_subset}@${TB_DEFAULT_FONT})
set_property(TARGET tank-battle APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${font_subset})

file(GLOB site_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
add_custom_target(tank-battle-site ALL
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE_DIR:tank-battle> -DPAGE=${CMAKE_SOURCE_DIR}/web/site
          -DSITE=${TB_SITE_DIR} -DPYTHON=/usr/bin/python3 -DICONS=${CMAKE_SOURCE_DIR}/web/make-icons.py
          -P ${CMAKE_SOURCE_DIR}/web/AssembleSite.cmake
  DEPENDS tank-battle ${site_sources} ${CMAKE_SOURCE_DIR}/web/AssembleSite.cmake
  COMMENT "Assembling the site in ${TB_SITE_DIR}")
