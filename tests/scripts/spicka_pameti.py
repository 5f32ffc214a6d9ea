#!/usr/bin/env python3
"""Runs a command and prints the peak resident memory of it in kilobytes.

Arguments: the command and its arguments. Its output is dropped; the exit
status is printed after the peak, separated by a space.
"""
import resource
import subprocess
import sys


def main(args):
    status = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, status)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
