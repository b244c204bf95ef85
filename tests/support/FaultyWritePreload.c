/* Loaded before a program under test (LD_PRELOAD): its writes to files in the folder
   TESSALINE_FAULT_DIR fail with the error number TESSALINE_FAULT_ERRNO once
   TESSALINE_FAULT_AFTER bytes (default 0) went through, the last of them in a short write. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long long written_so_far;

static int in_fault_folder(int fd)
{
    const char *folder = getenv("TESSALINE_FAULT_DIR");
    if (!folder || !*folder)
        return 0;
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return 0;
    target[length] = '\0';
    const size_t folder_length = strlen(folder);
    return strncmp(target, folder, folder_length) == 0 && target[folder_length] == '/';
}

ssize_t write(int fd, const void *data, size_t size)
{
    static ssize_t (*system_write)(int, const void *, size_t);
    if (!system_write)
        system_write = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    if (size > 0 && in_fault_folder(fd)) {
        const char *after = getenv("TESSALINE_FAULT_AFTER");
        const long long room = (after ? atoll(after) : 0) - written_so_far;
        if (room <= 0) {
            const char *number = getenv("TESSALINE_FAULT_ERRNO");
            errno = number ? atoi(number) : ENOSPC;
            return -1;
        }
        if ((long long)size > room)
            size = (size_t)room;
        const ssize_t result = system_write(fd, data, size);
        if (result > 0)
            written_so_far += result;
        return result;
    }
    return system_write(fd, data, size);
}
