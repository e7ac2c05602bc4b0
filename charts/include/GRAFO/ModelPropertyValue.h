#ifndef GRAFO_ModelPropertyValueH
#define GRAFO_ModelPropertyValueH

#include <QVariant>

namespace GRAFO {

/*! How the chart models take a property value given as a variant: convert it to the property's
	type when the variant has such a form, and store it only when it differs from the stored one,
	so that a model signals a change only for a real change.
*/
class ModelPropertyValue {
public:
	/*! Converts the variant to T when it can (a failed conversion gives a default-constructed T);
		false if the variant has no T form at all. */
	template <typename T>
	static bool convert(const QVariant & value, T & result) {
		if (!value.canConvert<T>())
			return false;
		if (value.userType() == qMetaTypeId<T>())
			result = value.value<T>();
		else {
			QVariant copy(value);
			result = copy.convert(qMetaTypeId<T>()) ? copy.value<T>() : T();
		}
		return true;
	}

	/*! Stores the value unless it equals the stored one; true if the field changed. */
	template <typename T>
	static bool store(T & field, const T & value) {
		if (field == value)
			return false;
		field = value;
		return true;
	}

	/*! Converts the variant to the field's type and stores it; false (field and changed left
		alone) if the variant has no such form. */
	template <typename T>
	static bool convertAndStore(const QVariant & value, T & field, bool & changed) {
		T converted;
		if (!convert(value, converted))
			return false;
		changed = store(field, converted);
		return true;
	}
};

} // namespace GRAFO

#endif // GRAFO_ModelPropertyValueH
