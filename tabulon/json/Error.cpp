/*
 * Rethrows the exception being handled with the file named, and leaves open and read errors as
 * they were.
 */
#include "json/Error.h"

#include <exception>

namespace ensdf {

void rethrowInFile(const std::string& file) {
    try {
        // A bare rethrow lets the handlers below sort the current exception by its type.
        throw;
    } catch (const Error& e) {
        if (e.kind() == ErrorKind::CannotOpen || e.kind() == ErrorKind::CannotRead) throw;
        throw e.inFile(file);
    } catch (const std::exception& e) {
        throw Error(ErrorKind::Internal, file + ": " + e.what(), ErrorPlace::ofFile(file));
    }
}

}  // namespace ensdf
