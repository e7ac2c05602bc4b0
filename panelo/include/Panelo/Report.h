#ifndef Panelo_ReportH
#define Panelo_ReportH

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <utility>
#include <vector>

#include <Panelo/FooterFrame.h>
#include <Panelo/HeaderFrame.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentFrame.h>
#include <Panelo/ReportFramePlacement.h>
#include <Panelo/ReportSettingsBase.h>
#include <Panelo/TextProperties.h>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

namespace Panelo {

/*! A paged document of frames with a page header and footer. For a paint device it measures every
	frame, distributes the frames over pages (splitting frames that do not fit), paints pages, prints
	and hands the content of every placed frame to the document writers. Subclasses receive their
	data through setReportData and create their frames in initFrames.
*/
class Report : public QObject {
	Q_OBJECT
public:
	Report(ReportSettingsBase * settings, int fontPointSize);
	~Report() override;

	virtual void setReportData(const ReportData * data) = 0;
	/*! Lays out and prints the whole report (the printer's page range, 0 meaning all pages). */
	virtual void print(QPrinter * printer, QFont font);
	/*! Appends a frame of a type; the report owns it. */
	virtual void addFrame(ReportFrameBase * newFrame, int frameType);
	virtual void initFrames() = 0;
	/*! Visibility of a frame whose type is shared by several frames. */
	virtual bool isFrameVisible(ReportFrameBase * frame, int frameType, bool activated);

	void clearFrames();
	/*! Takes frame visibility and the page-number flag from the settings. */
	void applyFrameActivation();
	/*! Measures and places all frames for the device. */
	void paginate(QPaintDevice * device);
	/*! Paints header, footer and the frames placed on one page. */
	void drawPage(QPainter * painter, int page);
	/*! Lays the report out for the device and paints one page; false when no painter could be begun. */
	bool paintPage(QPaintDevice * device, int page, QFont font);
	/*! Rebuilds the frames, lays them out and returns the elements of every placed visible frame. */
	std::vector<ReportDocumentFrame> collectDocumentElements(QPaintDevice * device, QFont font);
	void setDefaultFont(QFont font);
	void setHeaderFooterData(const QString & headerText, const QString & footerText, const QString & disclaimerText,
							 const QPixmap & logo);

	const std::vector<ReportFramePlacement> & placements() const { return m_placements; }
	const std::vector<std::pair<int, ReportFrameBase *> > & frames() const { return m_frames; }
	int pageCount() const { return m_pageCount; }
	const QRect & headerRect() const { return m_headerRect; }
	const QRect & footerRect() const { return m_footerRect; }
	HeaderFrame & headerFrame() { return m_headerFrame; }
	FooterFrame & footerFrame() { return m_footerFrame; }

	/*! The file the save dialogs propose for the written report (full path); empty for none. */
	virtual QString suggestedFileName() const { return QString(); }

	QTextDocument *			m_textDocument;
	ReportSettingsBase *	m_reportSettings;
	TextProperties			m_textProperties;
	double					m_pixelPerMM = 1.0;
	QSize					m_pageSize;
	int						m_pageCount = 0;
	bool					m_showPageNumbers = false;

signals:
	void progress(size_t value);

protected:
	/*! Tells the user that no painter could be begun on the printer (a modal message box). */
	virtual void showPrintFailure();

private:
	static QTextDocument * createDocument();
	void placeFrame(ReportFramePlacement & placement, double height, int page, QRect & rest);

	HeaderFrame								m_headerFrame;
	FooterFrame								m_footerFrame;
	std::vector<ReportFramePlacement>		m_placements;
	QRect									m_headerRect;
	QRect									m_footerRect;
	std::vector<std::pair<int, ReportFrameBase *> >	m_frames;
};

} // namespace Panelo

#endif // Panelo_ReportH
