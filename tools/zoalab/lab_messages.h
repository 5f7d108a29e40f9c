// zoalab's messages: what zoatrix would show in its message box, on standard error.
#pragma once

// Every message goes to standard error as it is; one about a file that cannot be found or read is followed
// by a line naming the file and where it was looked for ("zoalab: NOSUCH.ZOA (in any case) is neither in
// /home/me nor in /usr/share/zoatrix/samples/").
void installLabMessages();
