export { Button, type ButtonProps } from "./Button";
export type { ButtonSize, ButtonVariant } from "./buttonClasses";
export { Input, type InputProps } from "./Input";
export { Label, type LabelProps } from "./Label";
export { Modal, type ModalProps } from "./Modal";
export { FilterSelect, type FilterSelectProps } from "./FilterSelect";
export { FiltersButton, type FiltersButtonProps } from "./FiltersButton";
export { SearchField, type SearchFieldProps } from "./SearchField";
