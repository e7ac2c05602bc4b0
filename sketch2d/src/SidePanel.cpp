/*
 * Side panel that lists the selected sketch items and offers font size, line width, unit and the
 * exchange of measurement chains. It changes no sketch itself: user input leaves as signals, and
 * the owner passes the selection in through setSelectedItems().
 */
#include <PLANO/SidePanel.h>

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <PLANO/AreaAssignmentGraphicsItem.h>
#include <PLANO/EdgeGraphicsItem.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>

namespace PLANO {

namespace {

/*! A group box with a vertical layout holding the widget. */
QGroupBox * groupOf(const QString & title, QWidget * content, QSizePolicy::Policy vertical, QWidget * parent) {
	QGroupBox * box = new QGroupBox(title, parent);
	box->setSizePolicy(QSizePolicy::Expanding, vertical);
	QVBoxLayout * layout = new QVBoxLayout(box);
	// The content becomes a child of the box, which thereby takes over its deletion.
	content->setParent(box);
	layout->addWidget(content);
	return box;
}

} // namespace


SidePanel::SidePanel(QWidget * parent) :
	QWidget(parent)
{
	// Registration by name lets Qt carry these types as signal arguments where it must look them
	// up at run time, such as in queued connections.
	qRegisterMetaType<QGraphicsItem *>("QGraphicsItem*");
	qRegisterMetaType<QList<QGraphicsItem *>>("QList<QGraphicsItem*>");

	QVBoxLayout * layout = new QVBoxLayout(this);
	m_selectedItems = new QListWidget;
	layout->addWidget(groupOf(tr("Selected Items"), m_selectedItems, QSizePolicy::Expanding, this));

	m_fontSize = new QComboBox;
	m_fontSize->addItems(QStringList() << "8" << "10" << "12" << "16" << "20");
	// Index 1 is "10", the same as the initial font size of the chains; line width 1 below matches
	// their initial width as well.
	m_fontSize->setCurrentIndex(1);
	layout->addWidget(groupOf(tr("Font size"), m_fontSize, QSizePolicy::Minimum, this));

	m_lineWidth = new QSlider(Qt::Horizontal);
	m_lineWidth->setRange(1, 5);
	m_lineWidth->setValue(1);
	m_lineWidth->setCursor(Qt::OpenHandCursor);
	layout->addWidget(groupOf(tr("Line Width"), m_lineWidth, QSizePolicy::Minimum, this));

	m_unit = new QComboBox;
	m_unit->addItems(QStringList() << "mm" << "cm" << "m");
	// Index 2 is "m".
	m_unit->setCurrentIndex(2);
	layout->addWidget(groupOf(tr("Unit"), m_unit, QSizePolicy::Minimum, this));

	m_exportButton = new QPushButton(tr("Export Measurement Chains"), this);
	layout->addWidget(m_exportButton);
	m_importButton = new QPushButton(tr("Import Measurement Chains"), this);
	layout->addWidget(m_importButton);

	// connections after the initial entries, so that construction emits nothing
	connect(m_fontSize, &QComboBox::currentTextChanged, this, [this](const QString & text) {
		// The entries are plain decimal numbers, so the conversion to int succeeds for each of
		// them.
		emit fontSizeChanged(text.toInt(nullptr, 10));
	});
	connect(m_lineWidth, &QSlider::valueChanged, this, &SidePanel::measurementChainWidthChanged);
	// The open hand turns into a closed one while the handle is held.
	connect(m_lineWidth, &QSlider::sliderPressed, this, [this]() { m_lineWidth->setCursor(Qt::ClosedHandCursor); });
	connect(m_lineWidth, &QSlider::sliderReleased, this, [this]() { m_lineWidth->setCursor(Qt::OpenHandCursor); });
	connect(m_unit, &QComboBox::currentTextChanged, this, &SidePanel::unitChanged);
	// the owner reports a written chain file itself: a cancelled or failed export is no success
	connect(m_exportButton, &QPushButton::pressed, this, &SidePanel::exportButtonPressed);
	connect(m_importButton, &QPushButton::pressed, this, &SidePanel::importButtonPressed);
}


SidePanel::~SidePanel() = default;


// Replaces the list with one row per item. Just the texts are kept, so the item pointers need to
// be valid only during the call.
void SidePanel::setSelectedItems(QList<QGraphicsItem *> items) {
	m_selectedItems->clear();
	for (const QGraphicsItem * item : items) {
		QString text;
		// The type number decides the cast; each static_cast relies on its own Type value being
		// reported by that class alone.
		switch (item->type()) {
			case MaterialAssignmentGraphicsItem::Type:
				text = static_cast<const MaterialAssignmentGraphicsItem *>(item)->assignment().toString();
				break;
			case EdgeGraphicsItem::Type:
				text = static_cast<const EdgeGraphicsItem *>(item)->edge().toString();
				break;
			case AreaAssignmentGraphicsItem::Type:
				text = static_cast<const AreaAssignmentGraphicsItem *>(item)->name();
				break;
			// Items of other types get an empty row, so the number of rows still equals the number
			// of selected items.
			default:
				break;
		}
		m_selectedItems->addItem(text);
	}
}

} // namespace PLANO
