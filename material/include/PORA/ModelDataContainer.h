#ifndef PORA_ModelDataContainerH
#define PORA_ModelDataContainerH

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <ZEK/LinearSpline.h>

namespace PORA {

/*! One "[MODEL]" block of a function-group section: the model type, its keyword parameters
	and its tabulated functions.

	Text form of a block (the "[MODEL]" line itself is not part of the data read here):
	\code
	TYPE = GAUSS
	GAUSS_MODALITY = 2
	FUNCTION = name
	  x values
	  y values
	\endcode
*/
class ModelDataContainer {
public:
	/*! Reads a block given as one text (lines separated by line feeds) into this (cleared) block.
		\throw ZEK::Exception "Error reading model data!" with the cause beneath it.
	*/
	void read(const std::string & data);
	/*! Reads a block given as lines; lines that contain "[MODEL]" are skipped.
		\throw ZEK::Exception "Error reading model data!" with the cause beneath it.
	*/
	void read(const std::vector<std::string> & lines);

	/*! Writes the block with "[MODEL]" at the given indentation and the entries 2 blanks deeper.
		Nothing is written when the type is empty or the block holds neither parameters nor functions.
	*/
	void write(std::ostream & out, unsigned int indent) const;

	/*! Empties type, parameters and functions. */
	void clear();

	/*! The value text stored for the keyword, or an empty text. */
	std::string parameter(const std::string & keyword) const;

	/*! Value of the TYPE keyword, empty when the block had none. */
	std::string									m_type;
	/*! Every other keyword with its trimmed value text. */
	std::map<std::string, std::string>			m_parameters;
	/*! Every FUNCTION entry: name -> tabulated function. */
	std::map<std::string, ZEK::LinearSpline>	m_functions;

private:
	/*! Reads the lines; a FUNCTION entry takes the next two lines. With strictFunctionLines a
		FUNCTION entry without two following lines fails at once, otherwise the missing lines
		count as empty texts.
	*/
	void readLines(const std::vector<std::string> & lines, bool strictFunctionLines);
};

} // namespace PORA

#endif // PORA_ModelDataContainerH
