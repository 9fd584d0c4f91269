# The web build (emscripten, from the top CMakeLists): the platform core with the page's backend,
# the game, the shared parts of the app, and the site around them in site/.
set(FD_SITE ${CMAKE_BINARY_DIR}/site)
set(FD_WEB ${CMAKE_SOURCE_DIR}/packaging/web)

# Only the header-only JSON library's own folder goes on the include path: the host's include
# folder holds its C library's headers, which are not the web's.
find_path(FD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(FD_JSON_LINK ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${FD_JSON_LINK})
file(CREATE_LINK ${FD_JSON_INCLUDE}/nlohmann ${FD_JSON_LINK}/nlohmann SYMBOLIC)

# The library loader and the script runner report asset and script errors by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

file(GLOB FD_WEB_SRC CONFIGURE_DEPENDS platform/*.cpp platform/web/*.cpp localisation/*.cpp shell/*.cpp
     engine/*.cpp levels/*/*.cpp app/web/*.cpp)
add_executable(fivedoors ${FD_WEB_SRC} app/Game.cpp app/Driver.cpp app/ScriptRunner.cpp)
target_include_directories(fivedoors PRIVATE ${CMAKE_SOURCE_DIR} ${FD_JSON_LINK})
set_target_properties(fivedoors PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FD_SITE} SUFFIX .js)
# The assets travel as one package in the page's memory file system, read by the same code as on
# the desktop.
file(GLOB_RECURSE FD_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(fivedoors PRIVATE
  --js-library ${CMAKE_SOURCE_DIR}/platform/web/page.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/README.md"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8]")
set_property(TARGET fivedoors APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page.js ${FD_ASSET_FILES})

# Fonts served with the page, cut down to the letters the game's texts use.
find_program(FD_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(FD_CHARS ${CMAKE_BINARY_DIR}/font-letters.txt)
file(GLOB FD_TEXT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/strings/*.txt ${CMAKE_SOURCE_DIR}/assets/library/*.json)
add_custom_command(OUTPUT ${FD_CHARS}
                   COMMAND sh -c "cat \"$@\" > ${FD_CHARS}; printf '%s' ' !\"#$%&()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~…–—’“”«»' >> ${FD_CHARS}" sh ${FD_TEXT_FILES}
                   DEPENDS ${FD_TEXT_FILES} VERBATIM)
set(FD_FONTS)
foreach(font "DejaVuSans.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|0"
             "DejaVuSans-Bold.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|0"
             "WenQuanYiMicroHei.ttf|/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|0"
             "LohitDevanagari.ttf|/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf|0"
             "Loma.ttf|/usr/share/fonts/truetype/tlwg/Loma.ttf|0"
             "Loma-Bold.ttf|/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf|0")
  string(REPLACE "|" ";" parts "${font}")
  list(GET parts 0 out)
  list(GET parts 1 in)
  list(GET parts 2 number)
  string(REPLACE ".ttf" ".woff2" out ${out})
  add_custom_command(OUTPUT ${FD_SITE}/fonts/${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${FD_SITE}/fonts
                     COMMAND ${FD_PYFTSUBSET} ${in} --font-number=${number} --text-file=${FD_CHARS}
                             --layout-features=* --drop-tables+=FFTM --flavor=woff2 --output-file=${FD_SITE}/fonts/${out}
                     DEPENDS ${FD_CHARS} ${in} VERBATIM)
  list(APPEND FD_FONTS ${FD_SITE}/fonts/${out})
endforeach()

# Icons for the home screen, from the desktop icon's drawing (rasterised by the host build's tool).
set(FD_HOST_TOOLS "" CACHE PATH "The desktop build folder, for its svg_to_png")
set(FD_WEB_ICONS ${FD_SITE}/icons/fivedoors.svg)
add_custom_command(OUTPUT ${FD_SITE}/icons/fivedoors.svg
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/fivedoors.svg ${FD_SITE}/icons/fivedoors.svg
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/fivedoors.svg VERBATIM)
foreach(side 192 512)
  add_custom_command(OUTPUT ${FD_SITE}/icons/icon-${side}.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${FD_SITE}/icons
                     COMMAND ${FD_HOST_TOOLS}/svg_to_png ${CMAKE_SOURCE_DIR}/packaging/fivedoors.svg ${side}
                             ${FD_SITE}/icons/icon-${side}.png
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/fivedoors.svg ${FD_HOST_TOOLS}/svg_to_png VERBATIM)
  list(APPEND FD_WEB_ICONS ${FD_SITE}/icons/icon-${side}.png)
endforeach()
find_program(FD_PYTHON python3 PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(FD_SITE_FILES ${FD_WEB}/site_files.py)
add_custom_command(OUTPUT ${FD_SITE}/icons/maskable-512.png
                   COMMAND ${FD_PYTHON} ${FD_SITE_FILES} maskable ${FD_SITE}/icons/icon-512.png
                           ${FD_SITE}/icons/maskable-512.png
                   DEPENDS ${FD_SITE}/icons/icon-512.png ${FD_SITE_FILES} VERBATIM)
list(APPEND FD_WEB_ICONS ${FD_SITE}/icons/maskable-512.png)

# The installer's screenshots, taken by the desktop build of the game from a fresh store.
set(FD_SHOT_STORE ${CMAKE_BINARY_DIR}/screenshot-store)
set(FD_SHOTS ${FD_SITE}/screenshots/title.png ${FD_SITE}/screenshots/room.png)
file(MAKE_DIRECTORY ${FD_SITE}/screenshots)
add_custom_command(OUTPUT ${FD_SHOTS}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${FD_SHOT_STORE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${FD_SHOT_STORE}
                   COMMAND ${FD_HOST_TOOLS}/fivedoors --headless --ads none --store ${FD_SHOT_STORE}
                           --script ${FD_WEB}/screenshots.txt
                   WORKING_DIRECTORY ${FD_SITE}/screenshots
                   DEPENDS ${FD_HOST_TOOLS}/fivedoors ${FD_WEB}/screenshots.txt ${FD_ASSET_FILES} VERBATIM)

# The page, its manifest, and the service worker that caches every file of the game.
set(FD_PAGE_FILES index.html page.css manifest.webmanifest)
set(FD_PAGE_OUT)
foreach(f ${FD_PAGE_FILES})
  add_custom_command(OUTPUT ${FD_SITE}/${f} COMMAND ${CMAKE_COMMAND} -E copy ${FD_WEB}/${f} ${FD_SITE}/${f}
                     DEPENDS ${FD_WEB}/${f} VERBATIM)
  list(APPEND FD_PAGE_OUT ${FD_SITE}/${f})
endforeach()
add_custom_command(OUTPUT ${FD_SITE}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DSITE=${FD_SITE} -DTEMPLATE=${FD_WEB}/sw.js -P ${FD_WEB}/make_sw.cmake
                   DEPENDS fivedoors ${FD_FONTS} ${FD_WEB_ICONS} ${FD_PAGE_OUT} ${FD_WEB}/sw.js ${FD_WEB}/make_sw.cmake
                   VERBATIM)
# Every file also compressed beside it, for servers that send such copies as they are.
set(FD_PRECOMPRESSED ${CMAKE_BINARY_DIR}/precompressed.stamp)
add_custom_command(OUTPUT ${FD_PRECOMPRESSED}
                   COMMAND ${FD_PYTHON} ${FD_SITE_FILES} precompress ${FD_SITE}
                   COMMAND ${CMAKE_COMMAND} -E touch ${FD_PRECOMPRESSED}
                   DEPENDS ${FD_SITE}/sw.js ${FD_SHOTS} ${FD_SITE_FILES} VERBATIM)
add_custom_target(site ALL DEPENDS ${FD_PRECOMPRESSED})
