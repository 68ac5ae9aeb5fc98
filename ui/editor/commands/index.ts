// The formatting and insert commands behind the toolbar, and the toolbar's state.
export { runCommand } from "./runCommand";
export { cycleHeading, headingButtonTitle, nextHeadingLevel } from "./headingCycle";
export { toggleBulletList, toggleOrderedList } from "./listToggles";
export { toggleTaskList } from "./taskListToggle";
export { insertTable } from "./insertTable";
export { insertLink, linkPromptInitialValue, removeLink } from "./linkCommands";
export { insertImage } from "./insertImage";
export { setCodeBlockLanguage, toggleCodeBlock } from "./codeBlockCommands";
export { readToolbarState, type ToolbarState } from "./toolbarState";
export {
  checkImageAddress,
  checkLinkAddress,
  checkNotEmpty,
  EMPTY_FIELD_MESSAGE,
  normalizeImageAddress,
  normalizeLinkAddress,
  type AddressAnswer,
} from "../schema/linkAddresses";
