#pragma once

namespace tavrin {

// The file layer every connection of the program opens its files through: the platform's own (whichever VFS
// is SQLite's default when a file is opened), except that a read which comes back short from a file that is
// long enough is read again and, if it stays short, reported as the I/O error it is. SQLite fills a short
// read with zeros and takes it for the end of the file, so a passing fault of the disk or the system would
// otherwise look like corrupt pages, and an intact database would be put aside as damaged. A read short
// because the file really ends there stays what it is.
class CheckedReadVfs {
public:
    static constexpr const char* kName = "tavrin-checked";
    // Registers the layer under kName (not as the default); harmless to repeat, from any thread.
    static void registerOnce();
    // How often a short read of a long enough file is tried again before it is an I/O error.
    static constexpr int kRetries = 3;
};

} // namespace tavrin
