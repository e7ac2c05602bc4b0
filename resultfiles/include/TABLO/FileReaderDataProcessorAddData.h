#ifndef TABLO_FileReaderDataProcessorAddDataH
#define TABLO_FileReaderDataProcessorAddDataH

#include <string>

#include <ZEK/FileReaderDataProcessor.h>

namespace TABLO {

class Tablo;

/*! Hands every line of the data section of a text result file to Tablo::addValueLine(). */
class FileReaderDataProcessorAddData : public ZEK::AbstractFileReaderDataProcessor {
public:
	/*! Bound to the Tablo that receives the lines (not owned). */
	explicit FileReaderDataProcessorAddData(Tablo * tablo) : m_tablo(tablo) {}

	/*! Passes the line on; failures get "Error extracting data from line '%1'." added. */
	void processLine(const std::string & line) override;
	/*! Number of time points held so far. */
	unsigned int lineCount() const override;

private:
	Tablo * m_tablo;
};

} // namespace TABLO

#endif // TABLO_FileReaderDataProcessorAddDataH
