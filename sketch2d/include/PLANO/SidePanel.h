#ifndef PLANO_SidePanelH
#define PLANO_SidePanelH

#include <QGraphicsItem>
#include <QList>
#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;
class QSlider;

namespace PLANO {

/*! The column beside the sketch: the selected items as text, the look of the measurement chains and
	the chain export and import buttons. It holds no sketch data; it turns user actions into signals.
*/
class SidePanel : public QWidget {
	Q_OBJECT
public:
	explicit SidePanel(QWidget * parent = nullptr);
	~SidePanel() override;

	QListWidget *	m_selectedItems;
	QComboBox *		m_fontSize;
	QSlider *		m_lineWidth;
	QComboBox *		m_unit;
	QPushButton *	m_exportButton;
	QPushButton *	m_importButton;

signals:
	void fontSizeChanged(int fontSize);
	void unitChanged(QString unit);
	void measurementChainWidthChanged(int width);
	void exportButtonPressed();
	void importButtonPressed();
	/*! A status text for the owner's status line. */
	void statusMessageChanged(QString message);

public slots:
	/*! One row per item: the text form of a material or edge record, an area's name, else empty. */
	void setSelectedItems(QList<QGraphicsItem *> items);
};

} // namespace PLANO

#endif // PLANO_SidePanelH
