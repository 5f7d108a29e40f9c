#!/bin/sh
# The strip of the Debian package's programs: symbols and the compiler's .comment and .note sections go,
# as Debian's own packaging tools strip them.
exec strip --remove-section=.comment --remove-section=.note "$@"
