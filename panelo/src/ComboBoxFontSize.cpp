/*
 * Offers the point sizes of a font family, each entry carrying its size as item data for
 * fontSize() and setFontSize() to read back.
 */
#include <Panelo/ComboBoxFontSize.h>

#include <QFontDatabase>

#include <algorithm>

namespace Panelo {

ComboBoxFontSize::ComboBoxFontSize(QWidget * parent) :
	QComboBox(parent)
{
	setFontSizes(font());
}

void ComboBoxFontSize::setFontSizes(const QFont & font) {
	QList<int> sizes = QFontDatabase().pointSizes(font.family(), QString());
	clear();
	const int size = font.pointSize();
	// A size missing from the list goes in before the first larger one, which keeps the ascending
	// order: 11 lands between 10 and 12.
	if (!sizes.contains(size)) {
		auto larger = std::find_if(sizes.begin(), sizes.end(), [size](int s) { return s > size; });
		sizes.insert(larger, size);
	}
	for (int s : sizes)
		addItem(QString("%1").arg(s), s);
	setCurrentIndex(sizes.indexOf(size));
}

int ComboBoxFontSize::fontSize() const {
	return currentData().toInt();
}

// Takes the first entry not below pointSize, else the last: with 8, 10 and 12, asking for 9
// selects 10 and asking for 20 selects 12.
void ComboBoxFontSize::setFontSize(int pointSize) {
	for (int i = 0; i < count(); ++i) {
		if (itemData(i).toInt() >= pointSize) {
			setCurrentIndex(i);
			return;
		}
	}
	setCurrentIndex(count() - 1);
}

} // namespace Panelo
