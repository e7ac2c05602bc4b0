#ifndef ODEKIT_InPlaceFileWriterH
#define ODEKIT_InPlaceFileWriterH

#include <cstddef>

#include <ZEK/Path.h>

namespace ODEKIT {

/*! Overwrites the whole content of an existing file of fixed size in place.

	Made for a file that is rewritten very often with content of always the same length (the
	latest restart block): the file stays open between writes and each write is one positioned
	system call, without creating, truncating or renaming anything. Nothing is ever created
	here: overwrite() succeeds only while the file exists under its name, is a regular file and
	already has exactly the length of the new content, so the file never becomes shorter or
	empty on the way. Every other case, and a failed or short write, gives false; the caller
	then writes the file anew by its safe path.
*/
class InPlaceFileWriter {
public:
	InPlaceFileWriter() = default;
	/*! Closes the file. */
	~InPlaceFileWriter();

	InPlaceFileWriter(const InPlaceFileWriter &) = delete;
	InPlaceFileWriter & operator=(const InPlaceFileWriter &) = delete;

	/*! Writes size bytes over the content of file; false when it could not be done in place
		(see the class description), the handle is then closed. */
	bool overwrite(const ZEK::Path & file, const void * data, std::size_t size);
	/*! Closes the file; the next overwrite() opens it again. Call it whenever the file may have
		been replaced by other means. */
	void close();

private:
	/*! Opens file for writing when it is a regular file; false otherwise. */
	bool open(const ZEK::Path & file);

	ZEK::Path	m_file;
	int			m_fd = -1;
};

} // namespace ODEKIT

#endif // ODEKIT_InPlaceFileWriterH
