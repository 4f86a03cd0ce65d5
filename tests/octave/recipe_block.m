function text = recipe_block(name)
  % The commands of doc/scale-out.md's code block marked
  % "<!-- rbfcluster recipe: NAME -->", as they stand there (indent taken
  % off), so that what the page says is what the tests run.
  page = fileread(fullfile(fileparts(mfilename('fullpath')), '..', '..', 'doc', 'scale-out.md'));
  block = regexp(page, ['<!-- rbfcluster recipe: ' regexptranslate('escape', name) ' -->\n\n((?:    [^\n]*\n|\n(?=    ))+)'], ...
                 'tokens', 'once');
  if isempty(block)
    error('doc/scale-out.md has no code block marked "<!-- rbfcluster recipe: %s -->"', name);
  end
  text = regexprep(block{1}, '(^|\n)    ', '$1');
end
