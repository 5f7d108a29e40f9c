# The installed tree: cmake --install into a scratch DESTDIR, then every file in its place and nothing else,
# the menu entries, AppStream data and manual pages validated, the installed programs run from another
# folder on their installed data, and the uninstall script leaving nothing of ours behind.
# cmake -DBUILD=... -DSOURCE=... -DPREFIX=... -DAPP_ID=... -DPLAYER_ID=... -DMIME_XML=0|1 -DZOATRIX=... -P this file
# The scratch folder lies outside the build tree: a program running from inside it may use the build's data.
set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(WORK ${tmp}/zoatrix-installed-tree-${tag})
file(MAKE_DIRECTORY ${WORK}/other)
set(root ${WORK}/root)
set(failures "")

function(fail message)
  set(failures "${failures}\n${message}" PARENT_SCOPE)
endfunction()

# Installs the default component only, so that the build's own install_manifest.txt stays as it was.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD}
                        --component Unspecified
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

# Every file, and nothing else.
set(expected
    bin/zoatrix bin/reelshow bin/zoalab bin/flicframes bin/rscbuild
    share/applications/${APP_ID}.desktop share/applications/${PLAYER_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man1/zoatrix.1.gz share/man/man1/reelshow.1.gz share/man/man1/zoalab.1.gz
    share/man/man1/flicframes.1.gz share/man/man1/rscbuild.1.gz
    share/doc/zoatrix/README.gz share/doc/zoatrix/copyright share/doc/zoatrix/changelog.gz
    share/zoatrix/ZOA.RSC share/zoatrix/samples/DEMO.FLC share/mime/packages/${APP_ID}.xml)
foreach(id ${APP_ID} ${PLAYER_ID})
  foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
  list(APPEND expected share/icons/hicolor/scalable/apps/${id}.svg)
endforeach()
file(GLOB samples RELATIVE ${SOURCE}/samples ${SOURCE}/samples/*.ZOA ${SOURCE}/samples/*.SPC)
foreach(s ${samples})
  list(APPEND expected share/zoatrix/samples/${s})
endforeach()
if(MIME_XML)  # only where the system's MIME database does not know FLIC
  list(APPEND expected share/mime/packages/${PLAYER_ID}.xml)
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root}${PREFIX} ${root}${PREFIX}/*)
list(SORT expected)
list(SORT installed)
if(NOT "${installed}" STREQUAL "${expected}")
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  fail("installed files differ: missing ${missing}; not expected ${extra}")
endif()

# Icons: square PNGs of their folder's size (the header's width and height at bytes 16..23).
foreach(size 16 32 48 64 128 256)
  file(READ ${root}${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" n)
  while(n LESS 8)
    string(PREPEND hex 0)
    math(EXPR n "${n} + 1")
  endwhile()
  string(TOLOWER "${hex}${hex}" hex)
  if(NOT header MATCHES "^89504e47.*${hex}$")
    fail("icon ${size}x${size} is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()

# The validators of the desktop: no errors nor warnings (hints are fine).
foreach(desktop ${APP_ID} ${PLAYER_ID})
  execute_process(COMMAND desktop-file-validate ${root}${PREFIX}/share/applications/${desktop}.desktop
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR out MATCHES "error:|warning:")
    fail("desktop-file-validate ${desktop}.desktop: ${rc} ${out}${err}")
  endif()
endforeach()
execute_process(COMMAND appstreamcli validate --no-net ${root}${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("appstreamcli validate: ${rc} ${out}${err}")
endif()
foreach(page man1/zoatrix.1 man1/reelshow.1 man1/zoalab.1 man1/flicframes.1 man1/rscbuild.1)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                          man --warnings -E UTF-8 -l ${root}${PREFIX}/share/man/${page}.gz
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "--version")
    fail("man ${page}: ${rc} ${err}")
  endif()
endforeach()

# The installed zoatrix, started in another folder, loads DEMO from its installed samples and shows what
# the build's zoatrix shows; without its installed data it cannot start.
file(WRITE ${WORK}/other/look.script "wait 3000\nshot look.png\n")
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(RENAME ${WORK}/other/look.png ${WORK}/installed.png RESULT renamed)
execute_process(COMMAND ${ZOATRIX} --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/installed.png ${WORK}/other/look.png
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 3 OR NOT out STREQUAL "" OR NOT renamed EQUAL 0 OR NOT differ EQUAL 0)
  fail("installed zoatrix DEMO: exit ${rc} (3 expected), out '${out}', shot ${renamed}, same as the build's: ${differ}")
endif()
file(RENAME ${root}${PREFIX}/share/zoatrix ${root}${PREFIX}/share/zoatrix-away)
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(RENAME ${root}${PREFIX}/share/zoatrix-away ${root}${PREFIX}/share/zoatrix)
if(NOT out MATCHES "Unable to open resource file")
  fail("the installed zoatrix found data outside its installation: '${out}'")
endif()

# The installed reelshow plays the installed sample animation; the installed zoalab runs a sample.
file(WRITE ${WORK}/other/play.script "wait 300\nshot play.png\nkey Esc\nwait 1000\n")
execute_process(COMMAND ${root}${PREFIX}/bin/reelshow --headless --script play.script
                        ${root}${PREFIX}/share/zoatrix/samples/DEMO.FLC
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/other/play.png)
  fail("installed reelshow DEMO.FLC: exit ${rc} ${out}${err}")
endif()
file(GLOB sample_files ${root}${PREFIX}/share/zoatrix/samples/*)
file(COPY ${sample_files} DESTINATION ${WORK}/other)
execute_process(COMMAND ${root}${PREFIX}/bin/zoalab GRAZING --seed 1 --ticks 20 --every 10
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^time,population,plants,species0,species1\n0,.*\n20,")
  fail("installed zoalab GRAZING: exit ${rc} ${out}${err}")
endif()

# Uninstalling removes every installed file and our own folders, and leaves the shared ones.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND}
                        -DMANIFEST=${BUILD}/install_manifest_Unspecified.txt -DPREFIX=${PREFIX}
                        -DOWN=share/zoatrix,share/doc/zoatrix -P ${SOURCE}/dist/uninstall.cmake
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND find ${root} -type f -o -name *zoatrix* OUTPUT_VARIABLE left)
if(NOT rc EQUAL 0 OR NOT left STREQUAL "" OR NOT IS_DIRECTORY ${root}${PREFIX}/share/icons/hicolor/16x16/apps)
  fail("uninstall: exit ${rc} ${err}; left ${left}")
endif()

if(failures)
  message(FATAL_ERROR "${failures}\n(the scratch folder ${WORK} is kept)")
endif()
file(REMOVE_RECURSE ${WORK})
