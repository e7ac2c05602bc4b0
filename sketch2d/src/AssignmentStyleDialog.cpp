/*
 * Edits colour, alpha, brush and visibility of named areas in three tabs, one per kind. Tab index,
 * Kind value and the index into m_trees, m_currentStyles and m_defaultStyles are the same number,
 * and a row finds its style by the name in column 0. Selecting rows loads the current row's style
 * into the shared editors through updateEditors(); an editor change travels back through
 * applyEditors() into m_currentStyles and the look of the rows. The public setters all end in
 * setStyles(), which replaces the content of one tab.
 */
#include <PLANO/AssignmentStyleDialog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Panelo/ColorButton.h>

namespace PLANO {

AssignmentStyleDialog::AssignmentStyleDialog(QWidget * parent) :
	QDialog(parent)
{
	setWindowTitle(tr("Area Styles"));
	QVBoxLayout * mainLayout = new QVBoxLayout(this);
	QHBoxLayout * row = new QHBoxLayout;
	mainLayout->addLayout(row);

	// left: tabs with the trees, selection buttons
	QVBoxLayout * left = new QVBoxLayout;
	left->setContentsMargins(0, 0, 0, 0);
	m_tabWidget = new QTabWidget(this);
	// The order must match the Kind values, because i is used both as tab index and as Kind.
	const char * tabNames[3] = { "Outputs", "Field Conditions", "Initial Conditions" };
	for (int i = 0; i < 3; ++i) {
		QTreeWidget * tree = new QTreeWidget(m_tabWidget);
		tree->setRootIsDecorated(false);
		tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
		if (i == Outputs)
			tree->setHeaderLabels(QStringList() << tr("Name") << tr("Quantity") << tr("Unit"));
		else
			tree->setHeaderLabels(QStringList() << tr("Name"));
		m_trees[i] = tree;
		m_tabWidget->addTab(tree, tr(tabNames[i]));
		connect(tree, &QTreeWidget::itemSelectionChanged, this, &AssignmentStyleDialog::onSelectionChanged);
		connect(tree, &QTreeWidget::itemDoubleClicked, this, &AssignmentStyleDialog::onItemDoubleClicked);
	}
	m_tabWidget->setCurrentIndex(Outputs);
	left->addWidget(m_tabWidget);
	QHBoxLayout * selectionButtons = new QHBoxLayout;
	m_selectAll = new QPushButton(tr("Select All"), this);
	m_deselectAll = new QPushButton(tr("Deselect All"), this);
	selectionButtons->addWidget(m_selectAll);
	selectionButtons->addWidget(m_deselectAll);
	left->addLayout(selectionButtons);
	row->addLayout(left, 2);

	// right: editors
	QVBoxLayout * right = new QVBoxLayout;
	right->addWidget(new QLabel(tr("Color"), this));
	m_colorButton = new Panelo::ColorButton(this);
	right->addWidget(m_colorButton);
	m_multiSelection = new QGroupBox(tr("Apply To Multi-Selection"), this);
	QVBoxLayout * groupLayout = new QVBoxLayout(m_multiSelection);
	m_applyColor = new QCheckBox(tr("Color"), m_multiSelection);
	m_applyAlpha = new QCheckBox(tr("Alpha"), m_multiSelection);
	m_applyBrush = new QCheckBox(tr("Brush"), m_multiSelection);
	m_applyVisible = new QCheckBox(tr("Visible"), m_multiSelection);
	// Colour stays unticked, so editing several rows at once keeps their individual colours unless
	// the user ticks it.
	m_applyAlpha->setChecked(true);
	m_applyBrush->setChecked(true);
	m_applyVisible->setChecked(true);
	for (QCheckBox * box : { m_applyColor, m_applyAlpha, m_applyBrush, m_applyVisible })
		groupLayout->addWidget(box);
	right->addWidget(m_multiSelection);
	right->addWidget(new QLabel(tr("Alpha"), this));
	m_alpha = new QSpinBox(this);
	m_alpha->setRange(0, 255);
	right->addWidget(m_alpha);
	right->addWidget(new QLabel(tr("Brush"), this));
	m_brush = new QComboBox(this);
	const struct { const char * text; int style; } brushes[] = {
		{ "None", 0 }, { "Solid", 1 }, { "BDiag", 12 }, { "FDiag", 13 }, { "DiagCross", 14 },
		{ "Dense4", 5 }, { "Dense6", 7 }, { "Hor", 9 }, { "Ver", 10 }, { "Cross", 11 } };
	// The Qt::BrushStyle number is kept as item data because it differs from the list position:
	// BDiag is at position 2 but has style 12.
	for (const auto & b : brushes)
		m_brush->addItem(tr(b.text), b.style);
	right->addWidget(m_brush);
	m_visible = new QCheckBox(tr("Visible"), this);
	right->addWidget(m_visible);
	m_resetDefaults = new QPushButton(tr("Reset Defaults"), this);
	right->addWidget(m_resetDefaults);
	right->addStretch();
	row->addLayout(right, 1);

	QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
	mainLayout->addWidget(buttons);

	// Connected only after the form is filled: adding the first tab or the first brush entry
	// already changes the current index, and the slots would then reach editors that are not
	// created yet.
	connect(m_tabWidget, &QTabWidget::currentChanged, this, &AssignmentStyleDialog::onTabChanged);
	connect(m_selectAll, &QPushButton::clicked, this, &AssignmentStyleDialog::onSelectAll);
	connect(m_deselectAll, &QPushButton::clicked, this, &AssignmentStyleDialog::onSelectNone);
	connect(m_resetDefaults, &QPushButton::clicked, this, &AssignmentStyleDialog::onResetDefaults);
	connect(m_colorButton, &Panelo::ColorButton::colorChanged, this, &AssignmentStyleDialog::onColorChanged);
	connect(m_alpha, QOverload<int>::of(&QSpinBox::valueChanged), this, &AssignmentStyleDialog::onAlphaChanged);
	connect(m_brush, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &AssignmentStyleDialog::onBrushChanged);
	connect(m_visible, &QCheckBox::stateChanged, this, &AssignmentStyleDialog::onVisibleChanged);
	// The trees are still empty, so this disables the editors until a setter supplies rows.
	updateEditors();
}


void AssignmentStyleDialog::setFieldConditionStyles(const QStringList & names, const std::map<QString, QColor> & colors,
													const std::map<QString, AreaStyle> & styles)
{
	setStyles(FieldConditions, names, colors, styles, nullptr, nullptr);
}


void AssignmentStyleDialog::setInitialConditionStyles(const QStringList & names, const std::map<QString, QColor> & colors,
													  const std::map<QString, AreaStyle> & styles)
{
	setStyles(InitialConditions, names, colors, styles, nullptr, nullptr);
}


void AssignmentStyleDialog::setOutputStyles(const QStringList & names, const std::map<QString, QString> & quantities,
		const std::map<QString, QString> & units, const std::map<QString, QColor> & colors,
		const std::map<QString, AreaStyle> & styles)
{
	setStyles(Outputs, names, colors, styles, &quantities, &units);
}


// Rows come from the union of styles and names: a name without a stored style gets its default,
// and a stored style whose name is not in names is listed too but has no default to reset to. A
// default is an AreaStyle with the colour from colors, if there is one. quantities and units must
// be both null or both set, since only quantities is tested.
void AssignmentStyleDialog::setStyles(Kind kind, const QStringList & names, const std::map<QString, QColor> & colors,
		const std::map<QString, AreaStyle> & styles, const std::map<QString, QString> * quantities,
		const std::map<QString, QString> * units)
{
	m_currentStyles[kind] = styles;
	m_defaultStyles[kind].clear();
	for (const QString & name : names) {
		AreaStyle def;
		const auto c = colors.find(name);
		if (c != colors.end())
			def.m_color = c->second;
		m_defaultStyles[kind][name] = def;
		if (m_currentStyles[kind].find(name) == m_currentStyles[kind].end())
			m_currentStyles[kind][name] = def;
	}

	QTreeWidget * tree = m_trees[kind];
	// Clearing and refilling would otherwise run onSelectionChanged() on a half-built tree;
	// updateEditors() is called once at the end instead.
	const QSignalBlocker blocker(tree);
	// The remembered items belong to the visible tab, and clear() deletes them, so the pointers
	// must go first.
	if (m_tabWidget->currentIndex() == kind)
		m_rememberedSelection.clear();
	tree->clear();
	for (const auto & entry : m_currentStyles[kind]) {
		QStringList texts;
		texts << entry.first;
		if (quantities != nullptr) {
			const auto q = quantities->find(entry.first);
			const auto u = units->find(entry.first);
			texts << (q != quantities->end() ? q->second : QString()) << (u != units->end() ? u->second : QString());
		}
		QTreeWidgetItem * item = new QTreeWidgetItem(tree, texts);
		styleItem(item, entry.second);
	}
	if (quantities != nullptr) {
		tree->resizeColumnToContents(1);
		tree->resizeColumnToContents(2);
	}
	// This also selects the first row, so the editors have a style to show straight away.
	if (tree->topLevelItemCount() > 0)
		tree->setCurrentItem(tree->topLevelItem(0));
	updateEditors();
}


// Lets the row preview its style: the background takes colour and alpha, and italic dark grey text
// marks a hidden area.
void AssignmentStyleDialog::styleItem(QTreeWidgetItem * item, const AreaStyle & style) {
	QColor background = style.m_color;
	background.setAlpha(style.m_alpha);
	for (int c = 0; c < item->columnCount(); ++c) {
		item->setBackground(c, QBrush(background, Qt::SolidPattern));
		QFont font = item->font(c);
		font.setItalic(!style.m_visible);
		item->setFont(c, font);
		item->setForeground(c, QBrush(style.m_visible ? QColor(Qt::black) : QColor(40, 40, 40)));
	}
}


// With no current tab the index is -1; the Outputs tree then stands in, so callers never get an
// index outside the array.
QTreeWidget * AssignmentStyleDialog::currentTree() const {
	const int idx = m_tabWidget->currentIndex();
	return (idx >= 0 && idx < 3) ? m_trees[idx] : m_trees[Outputs];
}


// The rows an edit or reset acts on: the live selection, or the remembered one when nothing is
// selected. The result can be empty, and the two callers treat that differently.
QList<QTreeWidgetItem *> AssignmentStyleDialog::workingItems() const {
	const QList<QTreeWidgetItem *> selected = currentTree()->selectedItems();
	return selected.isEmpty() ? m_rememberedSelection : selected;
}


// The current row need not be selected, so this can return a row even after the selection was
// cleared. Null means the tree has neither a current nor a selected row.
QTreeWidgetItem * AssignmentStyleDialog::currentItem() const {
	QTreeWidget * tree = currentTree();
	if (tree->currentItem() != nullptr)
		return tree->currentItem();
	const QList<QTreeWidgetItem *> selected = tree->selectedItems();
	return selected.isEmpty() ? nullptr : selected.front();
}


// With several rows selected the editors show the style of the current one only; the others may
// differ.
void AssignmentStyleDialog::updateEditors() {
	QTreeWidgetItem * item = currentItem();
	const bool enabled = item != nullptr;
	m_colorButton->setEnabled(enabled);
	m_alpha->setEnabled(enabled);
	m_brush->setEnabled(enabled);
	m_visible->setEnabled(enabled);
	if (item == nullptr)
		return;
	const std::map<QString, AreaStyle> & styles = m_currentStyles[m_tabWidget->currentIndex()];
	const auto it = styles.find(item->text(0));
	if (it == styles.end())
		return;
	// Without the blockers the first setter would trigger applyEditors(), which would write the
	// new colour together with the previous row's alpha, brush and visibility into the selection.
	const QSignalBlocker b1(m_colorButton), b2(m_alpha), b3(m_brush), b4(m_visible);
	m_colorButton->setColor(it->second.m_color);
	m_alpha->setValue(it->second.m_alpha);
	const int index = m_brush->findData(it->second.m_brush);
	if (index >= 0)
		m_brush->setCurrentIndex(index);
	m_visible->setChecked(it->second.m_visible);
}


// Writes the editor values to the working rows, or to the current row when there are none. It does
// not know which editor changed: with three rows selected, a new alpha also copies brush and
// visibility to all three if those boxes are ticked.
void AssignmentStyleDialog::applyEditors() {
	QList<QTreeWidgetItem *> items = workingItems();
	const int n = items.size();
	if (items.isEmpty()) {
		if (QTreeWidgetItem * current = currentItem())
			items << current;
		else
			return;
	}
	// The tick boxes count only from two rows on; a single row takes all four values.
	const bool all = n < 2;
	std::map<QString, AreaStyle> & styles = m_currentStyles[m_tabWidget->currentIndex()];
	for (QTreeWidgetItem * item : items) {
		AreaStyle & style = styles[item->text(0)];	// a new entry starts with the default values
		if (all || m_applyColor->isChecked())
			style.m_color = m_colorButton->color();
		if (all || m_applyAlpha->isChecked())
			style.m_alpha = m_alpha->value();
		if (all || m_applyBrush->isChecked())
			style.m_brush = m_brush->currentData().toInt();
		if (all || m_applyVisible->isChecked())
			style.m_visible = m_visible->isChecked();
		styleItem(item, style);
	}
	for (QTreeWidget * tree : m_trees)
		tree->viewport()->update();
}


// The remembered rows belong to the tab just left. Kept, their names would be looked up among the
// styles of the new tab's kind.
void AssignmentStyleDialog::onTabChanged(int) {
	m_rememberedSelection.clear();
	updateEditors();
}


void AssignmentStyleDialog::onSelectionChanged() {
	QTreeWidget * tree = currentTree();
	// NoUpdate moves only the current row and leaves the selection as the user made it.
	if (tree->currentItem() == nullptr && !tree->selectedItems().isEmpty())
		tree->setCurrentItem(tree->selectedItems().front(), 0, QItemSelectionModel::NoUpdate);
	m_rememberedSelection = tree->selectedItems();
	updateEditors();
}


// Like the three slots below, it ignores what changed, since applyEditors() reads the values from
// the widgets.
void AssignmentStyleDialog::onColorChanged() {
	applyEditors();
}


void AssignmentStyleDialog::onAlphaChanged(int) {
	applyEditors();
}


void AssignmentStyleDialog::onBrushChanged(int) {
	applyEditors();
}


void AssignmentStyleDialog::onVisibleChanged(int) {
	applyEditors();
}


void AssignmentStyleDialog::onItemDoubleClicked(QTreeWidgetItem * item, int) {
	// sender() is null when the slot is called directly rather than by a signal; the item's own
	// tree is used then.
	QTreeWidget * tree = qobject_cast<QTreeWidget *>(sender());
	if (tree == nullptr && item != nullptr)
		tree = item->treeWidget();
	if (tree == nullptr || item == nullptr)
		return;
	// The tab must be switched first, because the selection and style lookups that follow go by
	// the current tab.
	for (int i = 0; i < 3; ++i) {
		if (m_trees[i] == tree && m_tabWidget->currentIndex() != i)
			m_tabWidget->setCurrentIndex(i);
	}
	tree->setCurrentItem(item);
	item->setSelected(true);
	const std::map<QString, AreaStyle> & styles = m_currentStyles[m_tabWidget->currentIndex()];
	const auto it = styles.find(item->text(0));
	// The style is not changed here directly: a changed check box emits stateChanged, and
	// onVisibleChanged() applies it. A hidden area thus gets the box ticked and becomes visible.
	if (it != styles.end())
		m_visible->setChecked(!it->second.m_visible);
}


void AssignmentStyleDialog::onSelectAll() {
	currentTree()->selectAll();
}


// The current row outlives the cleared selection, so the editors stay enabled and an edit still
// reaches that row, whereas a reset then covers the whole tab.
void AssignmentStyleDialog::onSelectNone() {
	currentTree()->clearSelection();
}


void AssignmentStyleDialog::onResetDefaults() {
	QTreeWidget * tree = currentTree();
	QList<QTreeWidgetItem *> items = workingItems();
	// Nothing selected means reset every row of the tab.
	if (items.isEmpty()) {
		for (int i = 0; i < tree->topLevelItemCount(); ++i)
			items << tree->topLevelItem(i);
	}
	const int kind = m_tabWidget->currentIndex();
	for (QTreeWidgetItem * item : items) {
		const auto def = m_defaultStyles[kind].find(item->text(0));
		// Rows known only from the stored styles have no default and keep their style.
		if (def == m_defaultStyles[kind].end())
			continue;
		m_currentStyles[kind][item->text(0)] = def->second;
		styleItem(item, def->second);
	}
	// The editors still show the values from before the reset; reloading keeps the next edit from
	// writing them back.
	updateEditors();
}

} // namespace PLANO
