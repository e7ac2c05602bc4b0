#include "KorProjectImportDialog.h"

namespace {

KorProjectImportDialog::Conversion & conversion() {
	static KorProjectImportDialog::Conversion c;
	return c;
}

} // namespace


KorProjectImportDialog::KorProjectImportDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorProjectImportDialog");
}


int KorProjectImportDialog::convert(QString & fileName) {
	if (conversion())
		return conversion()(fileName);
	return 0;
}


void KorProjectImportDialog::setConversion(Conversion c) {
	conversion() = std::move(c);
}
