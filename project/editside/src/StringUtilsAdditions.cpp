// Keyword sections read from a stream, as the editor's material reader needs them.

#include <istream>
#include <vector>

#include <ZEK/FileReader.h>
#include <ZEK/FileReaderDataProcessor.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

void explode_sections(std::istream & in,
					  const std::vector<std::string> & sectionTitles,
					  std::vector<std::string> & sectionContents,
					  const std::string & commentChars)
{
	sectionContents.assign(sectionTitles.size(), std::string());
	// the common line reader: LF, CR LF and a last line without line break
	std::vector<std::string> lines;
	FileReaderDataProcessorLinesVector processor(&lines);
	FileReader::readFunct(in, &processor, 0, std::vector<std::string>(), 0, nullptr, 0);

	// the same rules as the form on lines; each section's lines are then joined
	std::vector<std::vector<std::string> > sectionLines;
	explode_sections(lines, sectionTitles, sectionLines, commentChars);
	for (std::size_t i = 0; i < sectionLines.size(); ++i) {
		std::string & text = sectionContents[i];
		for (const std::string & line : sectionLines[i]) {
			text += line;
			text += '\n';
		}
	}
}

} // namespace ZEK
