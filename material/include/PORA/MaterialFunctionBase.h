#ifndef PORA_MaterialFunctionBaseH
#define PORA_MaterialFunctionBaseH

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <PORA/ModelDataContainer.h>

namespace ZEK {
	class LinearSpline;
}

namespace PORA {

/*! Field width of the keywords written by the function-group section writers. */
inline constexpr int FUNCTION_KEYWORD_WIDTH = 24;

/*! Writes the indentation text, the keyword left-aligned in a field of the given width and " = ".
	The caller writes the value and the line end.
*/
void writeKeywordPrefix(std::ostream & out, const std::string & indent, int width, const std::string & keyword);

/*! Writes a tabulated function as "FUNCTION = name" (the "FUNCTION = " text left-aligned in a field
	of the given width) followed by its x and y lines, indented by the indentation plus 4 blanks.
	Writes nothing when the function is empty.
*/
void writeFunctionBlock(std::ostream & out, const std::string & indent, int width,
						const ZEK::LinearSpline & spline, const std::string & functionName);


/*! Common base of the material function groups (thermal storage, moisture storage, moisture
	transport, thermal transport, air transport, vapour contact resistance).

	A function group is one section of a material file. The section holds "FUNCTION" entries
	(a function keyword followed by an x line and a y line) and optional "[MODEL]" blocks with
	parameters of analytical models. The base keeps the model blocks and offers the splitting of a
	section into function part and model blocks, the conversion of the older one-line model notation,
	and the reader and writer of the plain function sections that several groups share.
*/
class MaterialFunctionBase {
public:
	virtual ~MaterialFunctionBase();

	/*! Reads a section given as lines (without the section title line). */
	virtual void read(const std::vector<std::string> & data) = 0;
	/*! Reads a section given as one text (without the section title line). */
	virtual void read(const std::string & data) = 0;
	/*! Reads the binary form. */
	virtual void readBinary(std::istream & in) = 0;
	/*! Writes the section.
		\param out Target stream.
		\param indent Indentation in blanks.
		\param direction Material direction 0 U, 1 V, 2 W (ignored by groups without directions).
		\param writeEmpty If true, empty functions are written too.
	*/
	virtual void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const = 0;
	/*! Writes the binary form. */
	virtual void writeBinary(std::ostream & out) const = 0;
	/*! Back to the empty state; the base empties the model data. Derived versions call the base first. */
	virtual void clear();

	/*! Reads every "[MODEL]" block of the section text into m_modelData and returns the text before
		the first block (without the line feed that ends its last line).
		\throw ZEK::Exception "Error reading model parameter #N." with the cause beneath it.
	*/
	std::string extractModelData(const std::string & data);
	/*! Reads every block that starts with a line containing "[MODEL]" into m_modelData and returns
		the lines before the first block.
		\throw ZEK::Exception "Error reading model parameter #N." with the cause beneath it.
	*/
	std::vector<std::string> extractModelData(const std::vector<std::string> & data);

	/*! Converts a model given in the old one-line notation ("GAUSS" or an identifier containing
		"SP_MODEL") into a model block and stores it under the identifier. A data line that cannot be
		converted gives a block with empty type.
	*/
	void readModelsASCII(const std::string & dataLine, const std::string & identifier);
	/*! As above, with the next line of the stream as data line. */
	void readModelsASCII(std::istream & in, const std::string & identifier);
	/*! As above, for a "MODEL = identifier" line at position i of a section: the data line is the
		next line, and i is moved onto it. In line form a missing data line throws
		"Error reading data for function '%1'." with the given location; in text form an empty
		data line is used.
	*/
	void readModelsASCII(const std::vector<std::string> & lines, std::size_t & i,
						 const std::string & identifier, bool lineForm, const char * location);

	/*! Writes all model blocks in identifier order with the given indentation. */
	void writeModelsASCII(std::ostream & out, unsigned int indent) const;

	/*! Reads the binary model list: an 8-byte count and the identifiers; blocks stay empty. */
	void readModelsBinary(std::istream & in);
	/*! Writes the binary model list: an 8-byte count and the identifiers. */
	void writeModelsBinary(std::ostream & out) const;

	/*! Splits a text into lines at line feeds (carriage returns at line ends are dropped). */
	static std::vector<std::string> splitLines(const std::string & text);

	/*! Splits a "KEYWORD = value" line of a section; the value is trimmed of blanks.
		\param location Location text of the exceptions, e.g. "[MoistureStorage::read]".
		\throw ZEK::Exception "Expected keyword, got '<line>'!" for a line without "=",
			"Missing value for keyword '<keyword>'!" for an empty value.
	*/
	static void splitKeywordLine(const std::string & line, std::string & keyword, std::string & value,
								 const std::string & location);

	/*! Model blocks by model identifier (byte order). */
	std::map<std::string, ModelDataContainer>	m_modelData;

protected:
	MaterialFunctionBase() = default;
	MaterialFunctionBase(const MaterialFunctionBase &) = default;
	MaterialFunctionBase & operator=(const MaterialFunctionBase &) = default;

	/*! Reads the function part of a plain function section (the lines returned by extractModelData).
		Each line must be "KEYWORD = value". A "FUNCTION" entry whose value is a keyword of the
		enumeration enumType reads the next two lines into splines[index]; an unknown function
		keyword is warned about and its two data lines are skipped; any other keyword is warned
		about and skipped. Blank lines are ignored. Functions not named keep their content.
		\param lines The function part.
		\param enumType Keyword enumeration of the functions, e.g. "AirTransport::Functions".
		\param splines Array of MaxIndex(enumType)+1 splines.
		\param location Location text of the messages, e.g. "[AirTransport::read]".
		\throw ZEK::Exception for malformed lines or unreadable function data (not wrapped).
	*/
	static void readFunctionLines(const std::vector<std::string> & lines, const char * enumType,
								  ZEK::LinearSpline * splines, const std::string & location);

	/*! Writes a plain function section:
		\code
		(empty line)
		[SECTION_V]
		  FUNCTION =              keyword
		      x values
		      y values
		(empty line)
		\endcode
		followed by the model blocks when writeModels is set. Nothing is written when there are no
		model blocks, every spline is empty and writeEmpty is false.
		\param sectionKeyword Section title without direction suffix, e.g. "AIR_TRANSPORT".
		\param hasDirections If true, the title gets "_V" or "_W" for direction 1 or 2.
		\throw ZEK::Exception "Invalid material transport direction type!" for another direction.
	*/
	void writeFunctionSection(std::ostream & out, unsigned int indent, int direction, bool writeEmpty,
							  const char * sectionKeyword, bool hasDirections, const char * enumType,
							  const ZEK::LinearSpline * splines, bool writeModels,
							  const std::string & location) const;
};

} // namespace PORA

#endif // PORA_MaterialFunctionBaseH
