function octave_calls (work)
  % Runs the calls listed in work/calls.txt on the inputs in work/inputs.bin
  % (each a rows x columns double array in storage order) and writes each
  % one's results (their sizes, then their doubles) or its refusal.
  manifest = fopen (fullfile (work, 'calls.txt'), 'r');
  data = fopen (fullfile (work, 'inputs.bin'), 'r');
  lines = fopen (fullfile (work, 'results.txt'), 'w');
  out = fopen (fullfile (work, 'results.bin'), 'w');
  line = fgetl (manifest);
  while ischar (line)
    words = strsplit (line, ' ');
    plugin = words{1};
    outputs = str2double (words{2});
    count = str2double (words{3});
    shapes = str2double (words(4:end));
    args = cell (1, count);
    for k = 1:count
      r = shapes(2 * k - 1);
      c = shapes(2 * k);
      args{k} = reshape (fread (data, r * c, 'double=>double'), r, c);
    end
    try
      results = cell (1, outputs);
      [results{:}] = feval (plugin, args{:});
      sizes = '';
      for k = 1:outputs
        sizes = [sizes, sprintf(' %d %d', rows (results{k}), columns (results{k}))];
      end
      fprintf (lines, 'ok%s\n', sizes);
      for k = 1:outputs
        fwrite (out, results{k}, 'double');
      end
    catch err
      fprintf (lines, 'error %s %s\n', err.identifier, strrep (err.message, "\n", ' '));
    end
    line = fgetl (manifest);
  end
  fclose (manifest); fclose (data); fclose (lines); fclose (out);
end
