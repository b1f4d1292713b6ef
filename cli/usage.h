// The text of --help.
#pragma once

namespace cli {

// Holds the help as one string: the adjacent literals join into a single text whose pieces bring
// their own line ends, so it can be printed as it stands. Nothing here is computed from the code
// it describes. The plot size 800x500, the format names and codes, the extensions and the exit
// statuses are typed in by hand, so a change to the defaults in Options, to the branches of
// parse_options or to the format table must be repeated here. A new line should keep the column
// where the descriptions start and end with its own \n.
inline constexpr const char* kUsage =
    "Usage: spcconv                       ask for the conversions on the console\n"
    "       spcconv -o OUTPUT [OPTION]... INPUT\n"
    "       spcconv -t FORMAT [-d FOLDER] [OPTION]... INPUT...\n"
    "       spcconv --info [-f FORMAT] INPUT...\n"
    "       spcconv --help | --version\n"
    "\n"
    "Converts one-dimensional spectra between the Y, XY, 6XY, csv and SPC\n"
    "formats, whole: every point, every spectrum asked for, the axis as stored\n"
    "and what the file says of itself, or a message saying what the output\n"
    "format cannot keep, and nothing written. It also draws them as svg.\n"
    "\n"
    "Without options spcconv runs its dialogue: answer k to convert one file after\n"
    "another at the keyboard, f to run the conversions that a job file lists.\n"
    "Arguments then stand for file names that are left empty in the dialogue.\n"
    "\n"
    "Options (the first argument must be one):\n"
    "  -o OUTPUT        convert the one INPUT into OUTPUT (- is standard output)\n"
    "  -t FORMAT        the output format; without -o each INPUT is written beside\n"
    "                   itself (or in FOLDER), its extension replaced by the format's\n"
    "  -d FOLDER        where -t writes its outputs; the folder must exist\n"
    "  -f FORMAT        the format of every INPUT (standard input, -, needs it)\n"
    "  -m MEMO          the memo of SPC output, replacing the input's\n"
    "  --spectrum N     convert spectrum N (from 1) of a file that holds several\n"
    "  --spectrum all   convert every spectrum: SPC output holds them all, text\n"
    "                   formats get one file each, named OUTPUT-K\n"
    "  --spc-format old write the old SPC format (an even axis, one spectrum)\n"
    "  --size WxH       the size of an svg plot in pixels (800x500)\n"
    "  --info           print what each INPUT holds, as key: value lines\n"
    "  --               the arguments after it are INPUTs, even if they begin with -\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "FORMAT is y, xy, 6xy, csv, spc or svg (in any case), or the dialogue's format\n"
    "code 1, 2, 3 or 5. Without -f or -t a format comes from the file's extension\n"
    "(.y, .xy, .6xy, .csv, .spc, .svg, in any case). Every output is written to a\n"
    "temporary file and put in place only when complete: a failure leaves the old\n"
    "file as it was. Messages go to standard error as spcconv: FILE[:LINE]: reason.\n"
    "Exit status: 0 when every input converted, 1 when any failed (the others are\n"
    "converted), 2 for a wrong command line (nothing is converted).\n"
    "\n"
    "The manual: man spcconv, and README.md beside the program's sources.\n";

}  // namespace cli
