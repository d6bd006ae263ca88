# Writes a text file the way Windows readers expect it: lines ending in CR LF, and a UTF-8
# byte-order mark, so every Notepad takes the dashes and Thai letters for UTF-8.
#   cmake -DINPUT=README.md -DOUTPUT=README.txt -P windows_text.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${text}")
