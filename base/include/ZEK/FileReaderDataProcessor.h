#ifndef ZEK_FileReaderDataProcessorH
#define ZEK_FileReaderDataProcessorH

#include <string>
#include <vector>

namespace ZEK {

/*! Receives the lines that FileReader splits a file into. */
class AbstractFileReaderDataProcessor {
public:
	/*! Returned by lineCount() of a processor that does not count its lines; switches the
		line limit of the reader off.
	*/
	static const unsigned int NOT_COUNTING = ~0u;

	virtual ~AbstractFileReaderDataProcessor() {}
	/*! Consumes one line (without its line break). */
	virtual void processLine(const std::string & line) = 0;
	/*! Number of lines consumed so far, or NOT_COUNTING. */
	virtual unsigned int lineCount() const = 0;
};


/*! Appends every line to a caller-owned vector of lines. */
class FileReaderDataProcessorLinesVector : public AbstractFileReaderDataProcessor {
public:
	/*! The processor does not own the vector; it must outlive the processor's use. */
	explicit FileReaderDataProcessorLinesVector(std::vector<std::string> * lines) : m_lines(lines) {}

	void processLine(const std::string & line) override;
	unsigned int lineCount() const override { return static_cast<unsigned int>(m_lines->size()); }

private:
	std::vector<std::string> * m_lines;
};

} // namespace ZEK

#endif // ZEK_FileReaderDataProcessorH
