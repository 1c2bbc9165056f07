#!/bin/sh
# A menu: PRYM takes one key, its exit status tells a choice from Esc and
# from a timeout, and /set leaves the key's name in the master environment,
# where menv hands it back to the script.
# Usage: menu.sh   (in a terminal; MASTERENV may name the environment file)

while :; do
  printf '\n  1    Date and time\n  2    Files in this folder\n  3    Who is logged in\n  Esc  Quit\n\n'
  prym /k:1,2,3,ESC /t:ESC,60 /set:CHOICE "Your choice? "
  case $? in
    0) ;;
    5) echo "Bye."; exit 0 ;;
    6) echo "No choice for a minute. Bye."; exit 0 ;;
    *) echo "menu: prym failed" >&2; exit 1 ;;
  esac
  # menv ends the value with LF, which $(...) takes off.
  choice=$(menv CHOICE)
  case $choice in
    1) date ;;
    2) ls ;;
    3) who ;;
  esac
done
