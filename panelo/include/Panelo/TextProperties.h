#ifndef Panelo_TextPropertiesH
#define Panelo_TextPropertiesH

#include <QFont>
#include <QString>

#include <Panelo/TextMetrics.h>

class QPaintDevice;
class QTextDocument;

namespace Panelo {

/*! The report font with the measured line heights of normal text, the four heading levels and
	small text; frames use the heights as standard spacing. */
class TextProperties {
public:
	/*! Builds the font (family, point size, default weight, not italic, kerning off) and measures. */
	TextProperties(const QString & family, int pointSize, QTextDocument * textDocument,
				   QPaintDevice * device, int heightMode);

	/*! Measures the six metrics on a clone of the document laid out for the device. */
	void update(QTextDocument * textDocument, QPaintDevice * device);

	QFont		m_font;
	TextMetrics	m_normal;
	TextMetrics	m_h1;
	TextMetrics	m_h2;
	TextMetrics	m_h3;
	TextMetrics	m_h4;
	TextMetrics	m_small;
	/*! 1: a height is the height of the first block's bounding rectangle; otherwise of the first line. */
	int			m_heightMode;
};

} // namespace Panelo

#endif // Panelo_TextPropertiesH
