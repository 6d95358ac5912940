// Settings of the jemalloc allocator, read by it at start-up. Memory in huge pages: a large
// delivery fills tens of megabytes of filter values and results, and on virtual machines each
// first touch of an ordinary 4 KB page costs a trap into the host; a 2 MB page costs one for 512
// of them. "madvise" systems (the common default) give huge pages to memory that asks for them.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
}
