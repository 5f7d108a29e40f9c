# make package: the Debian package, built by CPack's DEB generator from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoatrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZOA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Binaries without their debugging symbols, as packages ship them.
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the builder's umask (files get theirs from the install rules).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps; the soundfont is only looked for at run time,
# and any General MIDI soundfont does (a smaller one than FluidR3 may be chosen).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm | sf2-soundfont-gm")
# The synopsis, then the extended description; CPack indents its lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "artificial-life simulator of two evolving species
In zoatrix two species of animals graze, hunt in teams of three, spawn,
mutate and starve on a small toroidal world while you watch. Every animal
carries its own genes: nine action genes chosen by how many friends and foes
are near, a metabolism gene and a spawn threshold. The user edits both
species and the world, inspects single animals with the Chromoscan, saves
simulations and species as text files, and learns from a guided
introduction, help pages and a demonstration run.

The package also holds reelshow, a player of FLI and FLC animations; zoalab,
a laboratory that runs simulations without a screen, repeatable from a seed,
and records them as animations; flicframes, which turns an animation into
PNG pictures; and rscbuild, which builds and takes apart the resource
library of pictures, sounds and tunes.")
include(CPack)
