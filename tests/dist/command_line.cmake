# The programs' command lines: --help, --version, and what zoatrix refuses, with the exit statuses and
# messages. cmake -DZOATRIX=... -DREELSHOW=... -DZOALAB=... -DFLICFRAMES=... -DRSCBUILD=... -DVERSION=...
# -DWORK=... -P this file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/start)
file(WRITE ${WORK}/start/wait.script "wait 200\nshot here.png\n")
set(failures "")

# expect(PROGRAM STATUS STREAM REGEX ARGS...): runs PROGRAM ARGS... in WORK/start; the exit status must be
# STATUS and STREAM (out or err) must match REGEX. ENV_BEFORE, when set, is put in front (cmake -E env).
function(expect program status stream regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENV_BEFORE} ${${program}} ${ARGN}
                  WORKING_DIRECTORY ${WORK}/start OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT 60)
  string(REPLACE ";" " " shown "${program} ${ARGN}")
  if(NOT "${rc}" STREQUAL "${status}")
    set(failures "${failures}\n${shown}: exit ${rc}, not ${status}\n  out: ${out}\n  err: ${err}" PARENT_SCOPE)
  elseif(NOT "${${stream}}" MATCHES "${regex}")
    set(failures "${failures}\n${shown}: ${stream} does not match '${regex}':\n${${stream}}" PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
set(usage "usage: zoatrix \\[--home\\] \\[--headless\\] \\[--script FILE\\] \\[--turbo\\]\n *\\[NAME \\| PATH/NAME.ZOA \\| --resume FILE.ZOW\\]\n")

# --help and --version everywhere, answering on standard output with status 0.
foreach(p ZOATRIX REELSHOW ZOALAB FLICFRAMES RSCBUILD)
  string(TOLOWER ${p} name)
  expect(${p} 0 out "^${name} ${version}\n$" --version)
  expect(${p} 0 out "usage: ${name} .*--version" --help)
endforeach()
expect(ZOATRIX 0 out "^usage: zoatrix.*--home.*--headless.*--script FILE.*--turbo.*--help.*--version" -h)
expect(ZOATRIX 0 out "^zoatrix ${version}\n$" --turbo --version)
expect(REELSHOW 0 out "^usage: reelshow" --headless anim.flc --help)

# What zoatrix refuses: the reason and the usage line on standard error, status 2, before anything opens.
expect(ZOATRIX 2 err "unknown option --bogus.*${usage}" --bogus)
expect(ZOATRIX 2 err "unknown option --bogus.*${usage}" --headless --script wait.script --bogus DEMO)
expect(ZOATRIX 2 err "zoatrix: --headless needs --script FILE\n${usage}" --headless)
expect(ZOATRIX 2 err "zoatrix: --headless needs --script FILE\n${usage}" --headless --turbo DEMO)
expect(ZOATRIX 2 err "one simulation NAME at most; also given: B\n${usage}" --headless --script wait.script A B)
expect(ZOATRIX 2 err "one simulation NAME at most; also given: B\n${usage}" A B)
expect(ZOATRIX 2 err "--script needs a file name.*${usage}" --headless --script)
expect(ZOATRIX 2 err "zoatrix: --resume needs a world file\n${usage}" --resume)
expect(ZOATRIX 2 err "--resume FILE takes the place of NAME; also given: DEMO\n${usage}" --resume A.ZOW DEMO)
expect(ZOATRIX 2 err "" --headless --script missing.script)
expect(ZOATRIX 2 err "zoatrix: some/HUNTERS.SPC: not a simulation file \\(NAME.ZOA\\)\n${usage}" some/HUNTERS.SPC)
expect(ZOATRIX 2 err "zoatrix: some/: not a simulation file" --headless --script wait.script some/)
expect(ZOATRIX 0 out "PATH/NAME.ZOA.*close  .*a close request" --help)
# reelshow: an unknown option is refused with its usage line; wrong counts keep the player's own message.
expect(REELSHOW 2 err "unknown option --bogus.*usage: reelshow" --bogus anim.flc)
expect(REELSHOW 2 out "^reelshow: something's boogered!\n$" a b)

# A FIFO named on a command line is refused with a message naming it, not waited on for ever.
execute_process(COMMAND mkfifo ${WORK}/start/fifo)
expect(ZOATRIX 2 err "can't open script fifo: not a regular file" --headless --script fifo)
expect(RSCBUILD 1 err "rscbuild: can't open fifo: not a regular file" --list fifo)
expect(RSCBUILD 1 err "rscbuild: can't open fifo: not a regular file" --measure fifo)
expect(FLICFRAMES 1 err "flicframes: fifo: not a regular file" fifo out)
expect(ZOALAB 1 err "fifo: cannot be read: not a regular file" merge fifo --summary x.txt)

# iconart, the build's icon tool: malformed art and a scale that is not a whole number from 1 to 16.
if(ICONART)
  file(WRITE ${WORK}/start/wide.txt "# not square\n0F0\n0F0\n")
  file(WRITE ${WORK}/start/odd.txt "0G\n00\n")
  file(WRITE ${WORK}/start/ok.txt "0.\n.F\n")
  expect(ICONART 1 err "the art must be square, not 3 x 2" wide.txt 2 out.png)
  expect(ICONART 1 err "odd.txt:1: 'G' is neither a colour digit nor '.'" odd.txt 2 out.png)
  expect(ICONART 2 err "whole number from 1 to 16" ok.txt 1.5 out.png)
  expect(ICONART 2 err "whole number from 1 to 16" ok.txt 17 out.png)
  expect(ICONART 0 err "^$" ok.txt 16 out.png)
  expect(ICONART 0 err "^$" ok.txt --svg out.svg)
  file(READ ${WORK}/start/out.svg svg)
  if(NOT svg MATCHES "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#000000\"/>\n<rect x=\"1\" y=\"1\" width=\"1\" height=\"1\" fill=\"#FFFFFF\"/>\n</svg>")
    set(failures "${failures}\niconart --svg: ${svg}")
  endif()
endif()

# --home: the folder is $XDG_DATA_HOME/zoatrix, else $HOME/.local/share/zoatrix (a relative XDG_DATA_HOME
# does not count), made when missing; the script is still read from where the program was started, and
# the shot of the script lands in the home folder.
set(ENV_BEFORE XDG_DATA_HOME=${WORK}/data)
expect(ZOATRIX 3 err "" --home --headless --script wait.script)
if(NOT EXISTS ${WORK}/data/zoatrix/here.png)
  set(failures "${failures}\n--home: the shot is not in XDG_DATA_HOME/zoatrix")
endif()
set(ENV_BEFORE --unset=XDG_DATA_HOME HOME=${WORK}/home)
expect(ZOATRIX 3 err "" --headless --home --script wait.script)
set(ENV_BEFORE XDG_DATA_HOME=relative HOME=${WORK}/home2)
expect(ZOATRIX 3 err "" --headless --script wait.script --home)
foreach(home home/.local/share/zoatrix home2/.local/share/zoatrix)
  if(NOT EXISTS ${WORK}/${home}/here.png)
    set(failures "${failures}\n--home: the shot is not in ${home}")
  endif()
endforeach()
# A home folder that cannot be made: a message naming it, status 1.
file(WRITE ${WORK}/afile "")
set(ENV_BEFORE XDG_DATA_HOME=${WORK}/afile)
expect(ZOATRIX 1 err "zoatrix: cannot work in the folder ${WORK}/afile/zoatrix: Not a directory" --home --headless
       --script wait.script)
# A simulation file given as a path: its folder is the working folder, in place of --home's; the script is
# still read from where the program was started.
file(WRITE ${WORK}/files/damaged.Zoa "not a simulation\r\n")
file(WRITE ${WORK}/files/DAMAGED2.ZOA "not a simulation\r\n")
set(ENV_BEFORE XDG_DATA_HOME=${WORK}/data3)
expect(ZOATRIX 3 err "BAD FILE FORMAT" --home --headless --script wait.script ${WORK}/files/damaged.Zoa)
expect(ZOATRIX 3 err "BAD FILE FORMAT" --headless --script wait.script ../files/DAMAGED2.ZOA)
if(NOT EXISTS ${WORK}/files/here.png OR EXISTS ${WORK}/data3)
  set(failures "${failures}\nPATH/NAME.ZOA: the shot is not in the file's folder, or a home folder was made")
endif()
expect(ZOATRIX 1 err "zoatrix: nowhere/A.ZOA: No such file or directory" --headless --script wait.script
       nowhere/A.ZOA)
expect(ZOATRIX 1 err "zoatrix: ../files/MISSING.ZOA: No such file or directory" --headless --script wait.script
       ../files/MISSING.ZOA)
# Without --home the program stays where it was started.
set(ENV_BEFORE XDG_DATA_HOME=${WORK}/data2)
expect(ZOATRIX 3 err "" --headless --script wait.script)
if(NOT EXISTS ${WORK}/start/here.png OR EXISTS ${WORK}/data2)
  set(failures "${failures}\nwithout --home: the shot is not in the starting folder, or a home folder was made")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
