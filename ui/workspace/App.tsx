import { AppUxProvider } from "./prompts/AppUxProvider";
import { Workspace } from "./Workspace";

export function App() {
  return (
    <AppUxProvider>
      <Workspace />
    </AppUxProvider>
  );
}
