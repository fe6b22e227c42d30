#pragma once

// The kernel's form of the line settings (ioctl TCGETS2 / TCSETS2), which carries any rate as
// a number (14400 has no B-constant); glibc's termios.h does not declare it.
#include <asm/ioctls.h>
#include <termios.h>

struct termios2
{
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
