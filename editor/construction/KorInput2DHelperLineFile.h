#ifndef KorInput2DHelperLineFileH
#define KorInput2DHelperLineFileH

#include <vector>

#include <QString>

/*! The helper-line file (.hlml) of the 2D input: the positions of the horizontal and vertical
	guides in an XML document with the root helperLines. */
class KorInput2DHelperLineFile {
public:
	/*! Files larger than this are not read. */
	static const qint64 MAX_FILE_SIZE = 1024 * 1024;
	/*! Largest distance of a guide from the origin in m (the range of the guide input). */
	static constexpr double MAX_POSITION = 1e6;

	/*! Writes both guide lists; on failure returns false with the message (the old file stays). */
	static bool write(const QString & fileName, const std::vector<double> & horizontal,
		const std::vector<double> & vertical, QString & errorText);
	/*! Reads both guide lists, each sorted ascending; a line whose position is no finite number
		within MAX_POSITION is skipped. On failure returns false with the message and leaves the
		lists unchanged. */
	static bool read(const QString & fileName, std::vector<double> & horizontal, std::vector<double> & vertical,
		QString & errorText);
	/*! The name with ".hlml" appended unless it ends with it (any letter case). */
	static QString withExtension(const QString & fileName);
};

#endif // KorInput2DHelperLineFileH
