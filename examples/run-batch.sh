#!/bin/sh
# Runs the job file JOBS.TXT of one batch folder with spcconv, keeps the
# console output in spcconv.log there, and prints the folder and the exit code.
#   usage: run-batch.sh FOLDER
cd "$1" || { echo "$1 no-such-folder"; exit 0; }
printf 'f\nJOBS.TXT\n' | spcconv > spcconv.log 2>&1
echo "$1 $?"
