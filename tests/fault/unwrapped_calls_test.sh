#!/bin/sh
# Fails when the engine library calls a file or descriptor function of libc that the fault
# seam does not wrap: such a call would run unseen by the fault test, and its failure untested.
#   unwrapped_calls_test.sh NM LIBRARY WRAPPED_NAME...
set -eu
nm=$1
library=$2
shift 2

# Every libc function that opens, reads, writes, moves, flushes, locks, maps or closes files.
file_calls='^(open|open64|openat|openat64|__open_2|__open64_2|__openat_2|creat|creat64|fopen|fopen64|fdopen|freopen|
read|readv|pread|pread64|preadv|__read_chk|__pread_chk|__pread64_chk|fread|
write|writev|pwrite|pwrite64|pwritev|fwrite|
lseek|lseek64|fseek|fseeko|fseeko64|
fsync|fdatasync|sync_file_range|syncfs|fflush|
fallocate|fallocate64|posix_fallocate|posix_fallocate64|ftruncate|ftruncate64|truncate|truncate64|
copy_file_range|sendfile|sendfile64|splice|
rename|renameat|renameat2|unlink|unlinkat|remove|link|linkat|symlink|mkdir|rmdir|
chmod|fchmod|fchmodat|chown|fchown|
listxattr|flistxattr|getxattr|fgetxattr|setxattr|fsetxattr|
stat|stat64|fstat|fstat64|lstat|lstat64|fstatat|fstatat64|statx|access|faccessat|
flock|fcntl|fcntl64|lockf|lockf64|
close|fclose|dup|dup2|dup3|
mkstemp|mkstemp64|mkostemp|mkostemp64|mkstemps|mkostemps|tmpfile|
mmap|mmap64|munmap|msync|posix_fadvise|posix_fadvise64|ioctl|
opendir|fdopendir)$'

used=$("$nm" -u "$library" | awk '{ print $NF }' | sed 's/@.*//' | grep -E "$(echo "$file_calls" | tr -d '\n')" | sort -u)
missing=0
for name in $used; do
    wrapped=no
    for w in "$@"; do
        [ "$w" = "$name" ] && wrapped=yes
    done
    if [ $wrapped = no ]; then
        echo "the engine calls $name, which the fault seam does not wrap" >&2
        missing=1
    fi
done
[ $missing -eq 0 ] && echo "every file call of the engine is wrapped: $(echo $used)"
exit $missing
