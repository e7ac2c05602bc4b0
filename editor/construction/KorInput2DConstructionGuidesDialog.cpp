/*
 * Keeps working copies of the two guide lists and shows them on two tabs that share one position
 * edit. setGuides() takes the data in, updateLists() rebuilds both list widgets from the vectors,
 * and updatePositionEdit() brings the edit in line with the current item. Moving and removing
 * change the vectors first and then rebuild the widgets, so row i of a list stands for element i
 * of its vector. m_orientation and m_position carry the wanted selection across a rebuild, because
 * the rebuild destroys the items.
 */
#include "KorInput2DConstructionGuidesDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <Panelo/ValidatingLineEdit.h>

#include "KorInput2DConstructionDialog.h"

namespace {

QListWidget * guideList(QWidget * parent, const char * name) {
	QListWidget * list = new QListWidget(parent);
	list->setObjectName(name);
	list->setSelectionMode(QAbstractItemView::ExtendedSelection);
	return list;
}

} // namespace


KorInput2DConstructionGuidesDialog::KorInput2DConstructionGuidesDialog(KorInput2DConstructionDialog * parent) :
	QDialog(parent)
{
	setObjectName("KorInput2DConstructionGuidesDialog");
	setWindowTitle(tr("Helper Lines"));
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setObjectName("verticalLayout");

	QWidget * position = new QWidget(this);
	position->setObjectName("widgetPosition");
	QHBoxLayout * positionLayout = new QHBoxLayout(position);
	positionLayout->setObjectName("horizontalLayout");
	QLabel * label = new QLabel(tr("Position"), position);
	label->setObjectName("labelPosition");
	positionLayout->addWidget(label);
	QWidget * editContainer = new QWidget(position);
	editContainer->setObjectName("widgetPositionEdit");
	QHBoxLayout * editLayout = new QHBoxLayout(editContainer);
	editLayout->setContentsMargins(0, 0, 0, 0);
	m_positionEdit = new Panelo::ValidatingLineEdit(editContainer);
	// The limits equal KorInput2DHelperLineFile::MAX_POSITION, so a typed position stays within
	// the range that reading a helper-line file accepts.
	m_positionEdit->setup(-1e6, 1e6, tr("Must be a valid number."), true, true);
	editLayout->addWidget(m_positionEdit);
	positionLayout->addWidget(editContainer, 1);
	QLabel * unit = new QLabel(tr("m"), position);
	unit->setObjectName("labelPositionUnit");
	positionLayout->addWidget(unit);
	layout->addWidget(position);

	m_tabWidget = new QTabWidget(this);
	m_tabWidget->setObjectName("tabWidget");
	// The pages are created without a parent; addTab() below hands them to the tab widget, which
	// then owns them.
	QWidget * tabHorizontal = new QWidget;
	tabHorizontal->setObjectName("tabHorizontal");
	(new QVBoxLayout(tabHorizontal))->addWidget(m_listHorizontal = guideList(tabHorizontal, "listHorizontal"));
	QWidget * tabVertical = new QWidget;
	tabVertical->setObjectName("tabVertical");
	(new QVBoxLayout(tabVertical))->addWidget(m_listVertical = guideList(tabVertical, "listVertical"));
	// The order of the tabs is fixed: index 0 is horizontal and index 1 vertical in currentList(),
	// currentGuides(), updateLists() and selectedOrientation().
	m_tabWidget->addTab(tabHorizontal, tr("Horizontal"));
	m_tabWidget->addTab(tabVertical, tr("Vertical"));
	layout->addWidget(m_tabWidget);

	QWidget * buttons = new QWidget(this);
	buttons->setObjectName("widgetButtons");
	QHBoxLayout * buttonLayout = new QHBoxLayout(buttons);
	buttonLayout->setObjectName("horizontalLayout_2");
	QPushButton * move = new QPushButton(tr("Move Selected"), buttons);
	move->setObjectName("pushButtonMoveSelected");
	QPushButton * remove = new QPushButton(tr("Remove Selected"), buttons);
	remove->setObjectName("pushButtonRemoveSelected");
	buttonLayout->addWidget(move);
	buttonLayout->addWidget(remove);
	buttonLayout->addStretch(1);
	layout->addWidget(buttons);
	QDialogButtonBox * box = new QDialogButtonBox(QDialogButtonBox::Close, this);
	box->setObjectName("buttonBox");
	layout->addWidget(box);

	// The slots use the tab widget, both lists and the edit, so they are connected only after all
	// of these exist.
	connect(m_tabWidget, &QTabWidget::currentChanged, this, &KorInput2DConstructionGuidesDialog::updatePositionEdit);
	connect(m_listHorizontal, &QListWidget::itemSelectionChanged, this, &KorInput2DConstructionGuidesDialog::updatePositionEdit);
	connect(m_listVertical, &QListWidget::itemSelectionChanged, this, &KorInput2DConstructionGuidesDialog::updatePositionEdit);
	connect(move, &QPushButton::clicked, this, &KorInput2DConstructionGuidesDialog::onMoveSelected);
	connect(remove, &QPushButton::clicked, this, &KorInput2DConstructionGuidesDialog::onRemoveSelected);
	// Close has the reject role, so the dialog ends as rejected even after changes. Moves and
	// removals are already in the vectors by then and are not rolled back.
	connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


void KorInput2DConstructionGuidesDialog::setGuides(const std::vector<double> & horizontal,
	const std::vector<double> & vertical, double canvasHeight, double canvasWidth, int orientation, double position)
{
	m_horizontal = horizontal;
	m_vertical = vertical;
	m_canvasHeight = canvasHeight;
	m_canvasWidth = canvasWidth;
	m_orientation = orientation;
	m_position = position;
	updateLists();
}


QListWidget * KorInput2DConstructionGuidesDialog::currentList() const {
	return m_tabWidget->currentIndex() == 0 ? m_listHorizontal : m_listVertical;
}


// Returns a reference to the member, so writing through it changes the stored guides. The tab test
// must match the one in currentList(), or rows and positions would come from different
// orientations.
std::vector<double> & KorInput2DConstructionGuidesDialog::currentGuides() {
	return m_tabWidget->currentIndex() == 0 ? m_horizontal : m_vertical;
}


// Rebuilds both lists, then restores the selection from m_orientation and m_position. With
// orientation 0 the tab stays as it is and nothing is selected.
void KorInput2DConstructionGuidesDialog::updateLists() {
	const struct { QListWidget * list; const std::vector<double> & guides; int orientation; int tab; } lists[] = {
		{ m_listHorizontal, m_horizontal, 1, 0 },
		{ m_listVertical, m_vertical, 2, 1 }
	};
	for (const auto & l : lists) {
		// Without the block, clearing a list could call updatePositionEdit() while the lists are
		// only half rebuilt.
		l.list->blockSignals(true);
		l.list->clear();
		for (double pos : l.guides) {
			// The text is rounded but the item data keeps the full value: 1.23456 is shown as
			// "1.235 m" and still compares equal to m_position below. The list owns the item and
			// clear() deletes it, so no item pointer may be kept across a rebuild.
			QListWidgetItem * item = new QListWidgetItem(QString::number(pos, 'f', 3) + " m", l.list);
			item->setData(Qt::UserRole, pos);
		}
		l.list->blockSignals(false);
	}
	for (const auto & l : lists) {
		if (m_orientation != l.orientation)
			continue;
		m_tabWidget->setCurrentIndex(l.tab);
		for (int i = 0; i < l.list->count(); ++i) {
			// Exact comparison works because both sides are copies of the same double. Of several
			// guides at one position the first is selected.
			if (l.list->item(i)->data(Qt::UserRole).toDouble() == m_position) {
				l.list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
				break;
			}
		}
	}
	// Needed even when a row was selected above: if neither tab nor selection changed, no signal
	// has refreshed the edit since the rebuild.
	updatePositionEdit();
}


// Follows the current item, not the whole selection, so with several rows selected the edit shows
// just one position.
void KorInput2DConstructionGuidesDialog::updatePositionEdit() {
	QListWidgetItem * item = currentList()->currentItem();
	if (item != nullptr) {
		m_positionEdit->setEnabled(true);
		m_positionEdit->setValue(item->data(Qt::UserRole).toDouble());
	}
	else {
		m_positionEdit->clear();
		m_positionEdit->setEnabled(false);
	}
}


// Moves the guide of the current row to the typed position. Example: with guides 1, 2, 3, row 0
// current and 2.5 typed, the vector becomes 2.5, 2, 3 and is sorted to 2, 2.5, 3; the moved guide
// is then found again by its value in row 1.
void KorInput2DConstructionGuidesDialog::onMoveSelected() {
	const int row = currentList()->currentRow();
	std::vector<double> & guides = currentGuides();
	if (!m_positionEdit->isValid() || row < 0 || row >= static_cast<int>(guides.size()))
		return;
	double value = 0;
	m_positionEdit->parseValue(value);
	guides[row] = value;
	std::sort(m_horizontal.begin(), m_horizontal.end());
	std::sort(m_vertical.begin(), m_vertical.end());
	// The row number is stale after sorting, so the selection is remembered as orientation and
	// position instead.
	m_orientation = m_tabWidget->currentIndex() == 0 ? 1 : 2;
	m_position = value;
	updateLists();
}


// Collects the unselected guides and replaces the vector in one go, so no index shifts during the
// loop. With guides 1, 2, 3 and rows 0 and 2 selected, only 2 is kept.
void KorInput2DConstructionGuidesDialog::onRemoveSelected() {
	QListWidget * list = currentList();
	std::vector<double> & guides = currentGuides();
	std::vector<double> kept;
	for (int i = 0; i < list->count() && i < static_cast<int>(guides.size()); ++i)
		if (!list->item(i)->isSelected())
			kept.push_back(guides[i]);
	guides = kept;
	// Orientation 0 keeps updateLists() from selecting a remaining guide, which leaves the edit
	// empty and disabled.
	m_orientation = 0;
	m_position = 0;
	updateLists();
}


int KorInput2DConstructionGuidesDialog::selectedOrientation() const {
	if (currentList()->currentItem() == nullptr)
		return 0;
	return m_tabWidget->currentIndex() == 0 ? 1 : 2;
}


// A guide at 0 m also yields 0; selectedOrientation() tells it apart from no current item. That
// check also guarantees that currentItem() is not null below.
double KorInput2DConstructionGuidesDialog::selectedPosition() const {
	if (selectedOrientation() == 0)
		return 0;
	return currentList()->currentItem()->data(Qt::UserRole).toDouble();
}
