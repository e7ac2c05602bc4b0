#ifndef KorReportFrameBaseH
#define KorReportFrameBaseH

#include <vector>

#include <Panelo/ReportFrameBase.h>

/*! Base of the report frames that draw 2D construction sketches. The stored options of a sketch
	are found by the pair (frame type, sketch number): the report sets the frame type when it adds
	the frame, the derived frame appends the number of each of its sketches in its constructor.
*/
class KorReportFrameBase : public Panelo::ReportFrameBase {
public:
	KorReportFrameBase(Panelo::Report * report, QTextDocument * textDocument);

	/*! Number of sketches the frame draws. */
	virtual int numberOfSketches() const { return static_cast<int>(m_sketchNumbers.size()); }

	/*! The sketch numbers in the order in which the frame creates its sketches. */
	const std::vector<int> & sketchNumbers() const { return m_sketchNumbers; }

	/*! The id under which the report added the frame; -1 until it is set. */
	int frameType() const { return m_frameType; }
	void setFrameType(int frameType) { m_frameType = frameType; }

protected:
	std::vector<int>	m_sketchNumbers;

private:
	int					m_frameType = -1;
};

#endif // KorReportFrameBaseH
